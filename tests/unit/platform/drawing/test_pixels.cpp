// The pixel helpers every platform's drawing, codecs and windows share.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/drawing/pixels.h"

namespace {

// Pixels are 0xAARRGGBB with alpha on top. Both helpers have the same signature, so one table can
// drive them through a function pointer.
TEST(Pixels, ConversionsRoundToTheNearestAndClampAtFull) {
  using TConversion = std::uint32_t (*)(std::uint32_t);
  // Straight values are channel * 255 / alpha: in 0x40010203 the alpha is 64, so 1, 2 and 3 give
  // 3.98, 7.97 and 11.95, rounded to 4, 8 and 12. A half goes up, 0x40 under 0x80 being 127.5 and
  // becoming 0x80. The other way, 3 under alpha 0x80 is 1.51 and becomes 2.
  const struct {
    const char* Name;
    TConversion Convert;
    std::uint32_t In;
    std::uint32_t Out;
  } Cases[] = {
      {"unpremultiplied opaque stays", draw::Unpremultiply, 0xFF336699u, 0xFF336699u},
      {"unpremultiplied transparent is zero", draw::Unpremultiply, 0x00000000u, 0u},
      {"unpremultiplied transparent drops its colour", draw::Unpremultiply, 0x00102030u, 0u},
      {"unpremultiplied half alpha doubles", draw::Unpremultiply, 0x80404000u, 0x80808000u},
      {"unpremultiplied rounds to the nearest", draw::Unpremultiply, 0x40010203u, 0x4004080Cu},
      {"unpremultiplied full channel under full alpha", draw::Unpremultiply, 0x7F7F7F7Fu, 0x7FFFFFFFu},
      {"unpremultiplied channel above its alpha clamps", draw::Unpremultiply, 0x40FF2000u, 0x40FF8000u},
      {"premultiplied opaque stays", draw::Premultiply, 0xFF336699u, 0xFF336699u},
      {"premultiplied transparent is zero", draw::Premultiply, 0x00FFFFFFu, 0u},
      {"premultiplied half alpha, rounded to the nearest", draw::Premultiply, 0x80FF8003u, 0x80804002u},
      {"premultiplied full channel is the alpha", draw::Premultiply, 0x7FFFFFFFu, 0x7F7F7F7Fu},
  };
  for (const auto& C : Cases) EXPECT_EQ(C.Convert(C.In), C.Out) << C.Name;
}

// What a codec saves as straight samples loads back to the very same
// premultiplied pixels, for every alpha and every channel value under it.
TEST(Pixels, EveryPremultipliedPixelSurvivesTheWayToStraightAndBack) {
  int Failures = 0;
  for (std::uint32_t A = 0; A < 256; ++A)
    for (std::uint32_t C = 0; C <= A; ++C) {
      // The three channels hold C, its complement to A and half of C. None exceeds A, so P is a
      // valid premultiplied pixel, and the loops cover 32896 of them.
      const std::uint32_t P = (A << 24) | (C << 16) | ((A - C) << 8) | (C / 2);
      // The counter goes up on each mismatch, but only the first five are printed, so a broken
      // rounding rule doesn't flood the log.
      if (draw::Premultiply(draw::Unpremultiply(P)) != P && ++Failures <= 5)
        ADD_FAILURE() << std::hex << "0x" << P << " comes back as 0x" << draw::Premultiply(draw::Unpremultiply(P));
    }
  EXPECT_EQ(Failures, 0);
}

TEST(Pixels, OpaquePixelResolvesSystemColours) {
  // A TColor keeps red in its low byte and a pixel keeps it at bit 16, so RGB(1, 2, 3) must come
  // out as 0xFF010203.
  const struct {
    TColor Color;
    std::uint32_t Pixel;
  } Cases[] = {
      {clBlack, 0xFF000000u},  {RGB(1, 2, 3), 0xFF010203u}, {clRed, 0xFFFF0000u},
      {clWindow, 0xFFFFFFFFu}, {clBtnFace, 0xFFF0F0F0u},
  };
  for (const auto& C : Cases) EXPECT_EQ(draw::OpaquePixel(C.Color), C.Pixel) << std::hex << C.Color;
}

TEST(Pixels, KeyedCopyClearsOnlyOpaquePixelsOfTheKey) {
  // Besides two opaque reds, the image holds red at half alpha and a red one step off, 0xFFFE0000.
  // Both must stay, since the key is matched exactly.
  const TPixelBuffer Image{3, 2, {0xFFFF0000u, 0x80800000u, 0xFF00FF00u, 0xFFFF0000u, 0xFFFE0000u, 0xFFFFFFFFu}};
  const TPixelBuffer Keyed = draw::KeyedCopy(Image, clRed);
  EXPECT_EQ(Keyed.Width, 3);
  EXPECT_EQ(Keyed.Height, 2);
  EXPECT_EQ(Keyed.Pixels, (std::vector<std::uint32_t>{0u, 0x80800000u, 0xFF00FF00u, 0u, 0xFFFE0000u, 0xFFFFFFFFu}));
  // The key may be a system colour: clWindow resolves to white and clears the last pixel.
  EXPECT_EQ(draw::KeyedCopy(Image, clWindow).Pixels.back(), 0u);
  EXPECT_EQ(Image.Pixels.front(), 0xFFFF0000u);
}

TEST(Pixels, DrawableNeedsASizeAndPixelsForAllOfIt) {
  // A negative width needs its own refusal: multiplied out, -1 x 2 is -2, which two pixels would
  // seem to cover.
  const struct {
    const char* Name;
    TPixelBuffer Image;
    bool Drawable;
  } Cases[] = {
      {"empty", TPixelBuffer{}, false},
      {"no height", TPixelBuffer{2, 0, {}}, false},
      {"negative width", TPixelBuffer{-1, 2, {0u, 0u}}, false},
      {"short of pixels", TPixelBuffer{2, 2, {0u, 0u, 0u}}, false},
      {"whole", TPixelBuffer{2, 2, {0u, 0u, 0u, 0u}}, true},
  };
  for (const auto& C : Cases) EXPECT_EQ(draw::Drawable(C.Image), C.Drawable) << C.Name;
}

}  // namespace
