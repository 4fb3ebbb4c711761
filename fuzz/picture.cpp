// Picture data as a picture format takes it: any bytes either load or raise
// EInvalidGraphic, never crash or reach undefined behaviour; what loads saves
// and loads again to the very same pixels. Built once a format, with
// TORVANE_FUZZED_GRAPHIC naming the format's class (see CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/graphics/pictures.h"
#include "platform/png/pngimage.h"

using TFuzzedGraphic = TORVANE_FUZZED_GRAPHIC;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TFuzzedGraphic Graphic;
  try {
    Graphic.LoadFromMemory(std::span<const std::uint8_t>(Data, Size));
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  TFuzzedGraphic Again;
  Again.LoadFromMemory(Graphic.SaveToMemory());
  if (Again.Image().Width != Graphic.Image().Width || Again.Image().Height != Graphic.Image().Height ||
      Again.Image().Pixels != Graphic.Image().Pixels)
    std::abort();
  return 0;
}
