/*
 * Helpers that build, check and key whole premultiplied pixels.
 */
#include "platform/drawing/pixels.h"

#include <algorithm>

namespace draw {

std::uint32_t OpaquePixel(TColor Color) {
  const TColor C = ColorToRGB(Color);
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(C)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(C)) << 8) | static_cast<std::uint32_t>(GetBValue(C));
}

bool Drawable(const TPixelBuffer& Image) {
  // The sign tests come first because a negative size would turn huge as size_t; the cast makes
  // the product size_t, beyond the range of int.
  return Image.Width > 0 && Image.Height > 0 && Image.Pixels.size() >= static_cast<size_t>(Image.Width) * Image.Height;
}

TPixelBuffer KeyedCopy(const TPixelBuffer& Image, TColor KeyColor) {
  const std::uint32_t KeyPixel = OpaquePixel(KeyColor);
  TPixelBuffer Keyed = Image;
  std::replace(Keyed.Pixels.begin(), Keyed.Pixels.end(), KeyPixel, std::uint32_t{0});
  return Keyed;
}

}  // namespace draw
