// PNG data as a picture takes it: any bytes either load or raise
// EInvalidGraphic, never crash or reach undefined behaviour; what loads saves
// and loads again to the very same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/png/pngimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TPngImage Png;
  try {
    Png.LoadFromMemory(std::span<const std::uint8_t>(Data, Size));
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  TPngImage Again;
  Again.LoadFromMemory(Png.SaveToMemory());
  if (Again.Image().Width != Png.Image().Width || Again.Image().Height != Png.Image().Height ||
      Again.Image().Pixels != Png.Image().Pixels)
    std::abort();
  return 0;
}
