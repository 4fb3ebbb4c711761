// Bitmap data as a picture takes it: any bytes either load or raise
// EInvalidGraphic, never crash or reach undefined behaviour; what loads saves
// and loads again to the very same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/graphics/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TBitmap Bitmap;
  try {
    Bitmap.LoadFromMemory(std::span<const std::uint8_t>(Data, Size));
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  TBitmap Again;
  Again.LoadFromMemory(Bitmap.SaveToMemory());
  if (Again.Image().Width != Bitmap.Image().Width || Again.Image().Height != Bitmap.Image().Height ||
      Again.Image().Pixels != Bitmap.Image().Pixels)
    std::abort();
  return 0;
}
