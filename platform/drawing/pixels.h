// Pixels as a TPixelBuffer holds them (premultiplied ARGB): the conversions
// and copies that every platform's drawing, codecs and windows share.
#pragma once

#include <cstdint>

#include "platform/base/colors.h"
#include "platform/drawing/drawing.h"

namespace draw {

// The two conversions run once a pixel over whole pictures, so they are
// defined here, where every loop that calls them can inline them.

// A straight ARGB pixel premultiplied, each channel rounded to the nearest.
constexpr std::uint32_t Premultiply(std::uint32_t Straight) {
  const std::uint32_t A = Straight >> 24;
  if (A == 255) return Straight;
  auto Scale = [A](std::uint32_t C) { return (C * A + 127) / 255; };
  return (A << 24) | (Scale((Straight >> 16) & 0xFF) << 16) | (Scale((Straight >> 8) & 0xFF) << 8) |
         Scale(Straight & 0xFF);
}

// A premultiplied pixel as straight ARGB: each channel the nearest straight
// value, so that Premultiply gives the same pixel back. A channel above its
// alpha (no premultiplied pixel has one) comes out as 255; a transparent
// pixel comes out as 0.
constexpr std::uint32_t Unpremultiply(std::uint32_t Pixel) {
  const std::uint32_t A = Pixel >> 24;
  if (A == 0) return 0;
  if (A == 255) return Pixel;
  auto Straight = [A](std::uint32_t C) {
    const std::uint32_t Value = (C * 255 + A / 2) / A;
    return Value > 255 ? 255 : Value;
  };
  return (A << 24) | (Straight((Pixel >> 16) & 0xFF) << 16) | (Straight((Pixel >> 8) & 0xFF) << 8) |
         Straight(Pixel & 0xFF);
}

// The opaque pixel of Color, a system colour resolved.
std::uint32_t OpaquePixel(TColor Color);

// Whether Image has pixels to draw: a positive size, and pixels for all of it.
bool Drawable(const TPixelBuffer& Image);

// A copy of Image with every opaque pixel of exactly KeyColor made fully
// transparent, for colour-keyed drawing of bitmaps.
TPixelBuffer KeyedCopy(const TPixelBuffer& Image, TColor KeyColor);

}  // namespace draw
