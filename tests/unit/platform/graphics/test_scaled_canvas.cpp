// Drawing at a fractional scale (a window at 125 to 175 %): fills, frames,
// clips and pictures land on whole device pixels at the edges their units
// map to, so that nothing is smeared over half a pixel, neighbours meet with
// neither a gap nor an overlap, and what a clip lets through is what a fill
// of the same rectangle paints.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/drawing/scale.h"
#include "platform/graphics/canvas.h"

namespace {

constexpr std::uint32_t White = 0xFFFFFFFFu;
constexpr std::uint32_t Red = 0xFFFF0000u;
constexpr std::uint32_t Blue = 0xFF0000FFu;

// A white surface of Width x Height units at Scale, drawn on by Paint.
TPixelBuffer Surface(double Scale, int Width, int Height, const std::function<void(HDC)>& Paint) {
  TPixelBuffer Buffer;
  Buffer.Width = draw::ToDevice(Width, Scale);
  Buffer.Height = draw::ToDevice(Height, Scale);
  Buffer.Pixels.assign(static_cast<size_t>(Buffer.Width) * Buffer.Height, White);
  {
    const draw::TContextHolder DC(draw::CreateBufferContext(Buffer, Scale));
    Paint(DC.get());
  }
  return Buffer;
}

// Pixels that differ from what Expected says the pixel at (X, Y) should be.
int Wrong(const TPixelBuffer& Out, const std::function<std::uint32_t(int, int)>& Expected) {
  int Count = 0;
  for (int Y = 0; Y < Out.Height; ++Y)
    for (int X = 0; X < Out.Width; ++X)
      if (Out.At(X, Y) != Expected(X, Y) && ++Count <= 3)
        ADD_FAILURE() << "pixel " << X << "," << Y << std::hex << ": 0x" << Out.At(X, Y) << ", expected 0x"
                      << Expected(X, Y);
  return Count;
}

bool Inside(const TRect& R, int X, int Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

TEST(ScaledCanvas, FillsCoverTheMappedPixelsWholeAndNeighboursMeet) {
  for (double Scale : {1.25, 1.5, 1.75, 110 / 96.0}) {
    SCOPED_TRACE(Scale);
    // Three-unit cells from an odd start, red and blue in turn.
    const TPixelBuffer Out = Surface(Scale, 20, 3, [](HDC DC) {
      for (int Left = 1, I = 0; Left + 3 <= 19; Left += 3, ++I)
        draw::FillRect(DC, Rect(Left, 1, Left + 3, 2), I % 2 ? clBlue : clRed);
    });
    const TRect Row = draw::ToDevice(Rect(1, 1, 19, 2), Scale);
    EXPECT_EQ(Wrong(Out,
                    [&](int X, int Y) {
                      if (!Inside(Row, X, Y)) return White;
                      const int Cell = (draw::ToUnits(X, Scale) - 1) / 3;
                      return Cell % 2 ? Blue : Red;
                    }),
              0);
  }
}

TEST(ScaledCanvas, AClipLetsThroughWhatAFillOfItPaints) {
  const double Scale = 1.5;
  const TPixelBuffer Out = Surface(Scale, 8, 8, [](HDC DC) {
    draw::PushClip(DC, Rect(1, 3, 6, 4), Point(1, 3));
    // In the clip's own coordinates, and far beyond it.
    draw::FillRect(DC, Rect(-10, -10, 20, 20), clRed);
    draw::PopClip(DC);
  });
  const TRect Clip = draw::ToDevice(Rect(1, 3, 6, 4), Scale);
  EXPECT_EQ(Wrong(Out, [&](int X, int Y) { return Inside(Clip, X, Y) ? Red : White; }), 0);
  EXPECT_EQ(Clip, Rect(2, 5, 9, 6));
}

TEST(ScaledCanvas, AFrameIsAsWideAsItsUnitsMapTo) {
  const double Scale = 1.5;
  const TRect Frame = Rect(1, 1, 7, 6);
  const TPixelBuffer Out = Surface(Scale, 8, 8, [&](HDC DC) { draw::FrameRect(DC, Frame, clBlue); });
  const TRect Outer = draw::ToDevice(Frame, Scale);
  const TRect Inner = draw::ToDevice(Rect(2, 2, 6, 5), Scale);
  EXPECT_EQ(Wrong(Out, [&](int X, int Y) { return Inside(Outer, X, Y) && !Inside(Inner, X, Y) ? Blue : White; }), 0);
}

TEST(ScaledCanvas, APictureAtItsSizeInPixelsIsCopiedPixelForPixelWhereverItStands) {
  // Three by three pixels, all different, drawn into two units at 1.5 from
  // an even and an odd unit: the two units cover three pixels either way.
  TPixelBuffer Picture;
  Picture.Width = Picture.Height = 3;
  for (int I = 0; I < 9; ++I) Picture.Pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(I * 25) << 8);
  for (int Left : {2, 3}) {
    SCOPED_TRACE(Left);
    const TPixelBuffer Out =
        Surface(1.5, 8, 4, [&](HDC DC) { draw::DrawImage(DC, Rect(Left, 1, Left + 2, 3), Picture); });
    const TRect At = draw::ToDevice(Rect(Left, 1, Left + 2, 3), 1.5);
    ASSERT_EQ(At.Width(), 3);
    ASSERT_EQ(At.Height(), 3);
    EXPECT_EQ(Wrong(Out, [&](int X, int Y) { return Inside(At, X, Y) ? Picture.At(X - At.Left, Y - At.Top) : White; }),
              0);
  }
}

}  // namespace
