// How a layout in units lands on device pixels at a fractional scale: edges
// rounded half up, rectangles that meet in units meet in pixels, device
// pixels back to the units they lie in.
#include <gtest/gtest.h>

#include "platform/drawing/scale.h"

namespace {

TEST(Scale, LengthsFromTheOriginRoundHalfUp) {
  const struct {
    int Units;
    double Scale;
    int Device;
  } Cases[] = {
      {381, 1.5, 572},  {179, 1.5, 269},  {381, 2.0, 762},  {179, 2.0, 358}, {381, 1.25, 476},
      {179, 1.25, 224}, {381, 1.75, 667}, {179, 1.75, 313}, {5, 1.5, 8},     {1, 1.5, 2},
      {1, 1.25, 1},     {-1, 1.5, -1},    {-3, 1.5, -4},    {0, 1.5, 0},     {24, 110 / 96.0, 28},
      {381, 1.0, 381},  {100, 0.75, 75},  {381, 0.0, 381},  // no scale counts as one to one
  };
  for (const auto& C : Cases) EXPECT_EQ(draw::ToDevice(C.Units, C.Scale), C.Device) << C.Units << " at " << C.Scale;
  EXPECT_DOUBLE_EQ(draw::ScaleOfDpi(144), 1.5);
  EXPECT_DOUBLE_EQ(draw::ScaleOfDpi(168), 1.75);
}

TEST(Scale, NeighbouringRectanglesMeetAndCoverEveryPixelOnce) {
  // A row of three-unit cells from an odd start: at 1.5 a cell is four or
  // five pixels, and no pixel is left out or taken twice.
  for (double Scale : {1.25, 1.5, 1.75, 2.0, 144 / 96.0, 110 / 96.0}) {
    SCOPED_TRACE(Scale);
    int Next = draw::ToDevice(Rect(7, 0, 10, 1), Scale).Left;
    for (int Left = 7; Left < 200; Left += 3) {
      const TRect Cell = draw::ToDevice(Rect(Left, 0, Left + 3, 1), Scale);
      EXPECT_EQ(Cell.Left, Next) << Left;
      EXPECT_GE(Cell.Width(), 3);
      Next = Cell.Right;
    }
  }
}

TEST(Scale, DevicePixelsGoBackToTheUnitsTheyLieIn) {
  for (double Scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 110 / 96.0}) {
    SCOPED_TRACE(Scale);
    for (int Units = -40; Units < 400; ++Units) {
      // Every pixel of a unit, from its first to its last, lies in it.
      for (int Device = draw::ToDevice(Units, Scale); Device < draw::ToDevice(Units + 1, Scale); ++Device)
        ASSERT_EQ(draw::ToUnits(Device, Scale), Units) << Device;
    }
  }
  // Below one to one several units share a pixel: the last of them has it.
  EXPECT_EQ(draw::ToUnits(3, 0.75), 4);
  EXPECT_EQ(draw::ToUnits(Point(572, 269), 1.5), Point(381, 179));
}

TEST(Scale, TheUnitsCoveringPixelsHoldThemWhole) {
  const TRect Device = Rect(100, 7, 101, 50);
  for (double Scale : {1.0, 1.5, 1.75}) {
    const TRect Units = draw::UnitsCovering(Device, Scale);
    const TRect Back = draw::ToDevice(Units, Scale);
    EXPECT_LE(Back.Left, Device.Left);
    EXPECT_LE(Back.Top, Device.Top);
    EXPECT_GE(Back.Right, Device.Right);
    EXPECT_GE(Back.Bottom, Device.Bottom);
    // and no more than that: a unit less on any side leaves a pixel out.
    EXPECT_GT(draw::ToDevice(Units.Left + 1, Scale), Device.Left);
    EXPECT_LT(draw::ToDevice(Units.Right - 1, Scale), Device.Right);
  }
  EXPECT_TRUE(draw::UnitsCovering(TRect{}, 1.5).IsEmpty());
}

TEST(Scale, FontHeightsKeepTheirSignAndNeverVanish) {
  EXPECT_EQ(draw::ScaledFontHeight(-12, 1.5), -18);
  EXPECT_EQ(draw::ScaledFontHeight(-11, 1.5), -17);
  EXPECT_EQ(draw::ScaledFontHeight(13, 1.25), 16);
  EXPECT_EQ(draw::ScaledFontHeight(-1, 0.25), -1);
  EXPECT_EQ(draw::ScaledFontHeight(0, 2.0), 0);
  TFontData Default;
  Default.Height = 0;
  EXPECT_EQ(draw::ScaledFont(Default, 2.0).Height, 2 * TFontData{}.Height);
  EXPECT_EQ(draw::ScaledFont(Default, 1.0).Height, 0) << "a font at a scale of one is the font";
  Default.Height = -MaxFontHeight;
  EXPECT_EQ(draw::ScaledFont(Default, 1.5).Height, -(MaxFontHeight * 3 / 2));
}

}  // namespace
