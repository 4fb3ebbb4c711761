#include "platform/drawing/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace draw {

namespace {

// Scales come from DPI / 96 or are set as such; a product meant to end in
// exactly one half can land a rounding error beneath it, and this lifts it
// back without moving any other product to another pixel.
constexpr double Slack = 1e-7;

double Valid(double Scale) { return Scale > 0 ? Scale : 1.0; }

}  // namespace

int NearestEdge(double Device) { return static_cast<int>(std::floor(Device + 0.5 + Slack)); }

int ToDevice(int Units, double Scale) { return NearestEdge(static_cast<double>(Units) * Valid(Scale)); }

TPoint ToDevice(TPoint Units, double Scale) { return Point(ToDevice(Units.X, Scale), ToDevice(Units.Y, Scale)); }

TRect ToDevice(const TRect& Units, double Scale) {
  return Rect(ToDevice(Units.Left, Scale), ToDevice(Units.Top, Scale), ToDevice(Units.Right, Scale),
              ToDevice(Units.Bottom, Scale));
}

int ToUnits(int Device, double Scale) {
  Scale = Valid(Scale);
  int Units = static_cast<int>(std::floor(Device / Scale));
  while (ToDevice(Units + 1, Scale) <= Device) ++Units;
  while (ToDevice(Units, Scale) > Device) --Units;
  return Units;
}

TPoint ToUnits(TPoint Device, double Scale) { return Point(ToUnits(Device.X, Scale), ToUnits(Device.Y, Scale)); }

TRect UnitsCovering(const TRect& Device, double Scale) {
  if (Device.IsEmpty()) return TRect{};
  return Rect(ToUnits(Device.Left, Scale), ToUnits(Device.Top, Scale), ToUnits(Device.Right - 1, Scale) + 1,
              ToUnits(Device.Bottom - 1, Scale) + 1);
}

int ScaledFontHeight(int Height, double Scale) {
  if (Height == 0) return 0;
  const int Magnitude = std::max(1, ToDevice(std::abs(Height), Scale));
  return Height < 0 ? -Magnitude : Magnitude;
}

TFontData ScaledFont(const TFontData& Font, double Scale) {
  if (Scale == 1) return Font;
  TFontData Scaled = Font;
  const int Height = Font.Height != 0 ? Font.Height : TFontData{}.Height;
  Scaled.Height = ScaledFontHeight(std::clamp(Height, -MaxFontHeight, MaxFontHeight), Scale);
  return Scaled;
}

}  // namespace draw
