// Rectangles and pictures, written straight into a context's pixels (see
// context.h for why not through GDI). Pictures are scaled here, then blended
// at their natural size.
#include "platform/drawing/pixels.h"
#include "platform/gdi/context.h"

#include <algorithm>
#include <cstdint>

namespace draw {

namespace {

// Fills R (current coordinates) within the clip with one opaque pixel value.
void Fill(HDC DC, const TRect& R, std::uint32_t Pixel) {
  const TRect Device = IntersectRect(DeviceRect(DC, R), DC->State.Clip);
  if (Device.IsEmpty()) return;
  for (int Y = Device.Top; Y < Device.Bottom; ++Y) {
    std::uint32_t* Row = DC->Bits + static_cast<size_t>(Y) * DC->Width;
    std::fill(Row + Device.Left, Row + Device.Right, Pixel);
  }
}

// Bands of width W along the inside of R, as four fills that never overlap.
void FillFrame(HDC DC, const TRect& R, int W, std::uint32_t Pixel) {
  if (W * 2 >= R.Width() || W * 2 >= R.Height()) {
    Fill(DC, R, Pixel);
    return;
  }
  Fill(DC, Rect(R.Left, R.Top, R.Right, R.Top + W), Pixel);
  Fill(DC, Rect(R.Left, R.Bottom - W, R.Right, R.Bottom), Pixel);
  Fill(DC, Rect(R.Left, R.Top + W, R.Left + W, R.Bottom - W), Pixel);
  Fill(DC, Rect(R.Right - W, R.Top + W, R.Right, R.Bottom - W), Pixel);
}

// One axis of a scale as weights: for each destination pixel, the source
// pixels it takes and how much of each (in 1 / Total parts). Shrinking
// averages what each destination pixel covers, so a one-pixel line is kept;
// at natural size or enlarging, each destination pixel takes the source
// pixel under its centre, keeping lines crisp.
struct TTap {
  int Index;
  long long Weight;
};
struct TAxis {
  std::vector<std::vector<TTap>> Taps;
  long long Total = 1;
};
TAxis AxisWeights(int Source, int Dest) {
  TAxis Axis;
  Axis.Taps.resize(static_cast<size_t>(Dest));
  if (Dest >= Source) {
    for (int I = 0; I < Dest; ++I) {
      const int S = static_cast<int>((static_cast<long long>(2 * I + 1) * Source) / (2LL * Dest));
      Axis.Taps[static_cast<size_t>(I)].push_back(TTap{std::clamp(S, 0, Source - 1), 1});
    }
    return Axis;
  }
  // Positions count in 1 / Dest of a source pixel, so every span is exact:
  // destination pixel I covers [I * Source, (I + 1) * Source).
  Axis.Total = Source;
  for (int I = 0; I < Dest; ++I) {
    const long long Start = static_cast<long long>(I) * Source;
    const long long End = Start + Source;
    for (int S = static_cast<int>(Start / Dest); S < Source && static_cast<long long>(S) * Dest < End; ++S) {
      const long long From = std::max(Start, static_cast<long long>(S) * Dest);
      const long long To = std::min(End, static_cast<long long>(S + 1) * Dest);
      if (To > From) Axis.Taps[static_cast<size_t>(I)].push_back(TTap{S, To - From});
    }
  }
  return Axis;
}

}  // namespace

void FillRect(HDC DC, const TRect& R, TColor Color) {
  if (!DC || R.IsEmpty()) return;
  Fill(DC, R, OpaquePixel(Color));
}

void FrameRect(HDC DC, const TRect& R, TColor Color) { Rectangle(DC, R, Color, 1, false, clNone); }

void Rectangle(HDC DC, const TRect& R, TColor PenColor, int PenWidth, bool Fill, TColor FillColor) {
  if (!DC || R.IsEmpty()) return;
  if (Fill) {
    const int Inset = std::max(PenWidth, 0);
    const TRect Inside = Rect(R.Left + Inset, R.Top + Inset, R.Right - Inset, R.Bottom - Inset);
    if (!Inside.IsEmpty()) draw::FillRect(DC, Inside, FillColor);
  }
  if (PenWidth > 0) FillFrame(DC, R, PenWidth, OpaquePixel(PenColor));
}

TPixelBuffer ScaleImage(const TPixelBuffer& Image, int Width, int Height) {
  TPixelBuffer Scaled;
  Scaled.Width = std::max(Width, 0);
  Scaled.Height = std::max(Height, 0);
  Scaled.Pixels.assign(static_cast<size_t>(Scaled.Width) * Scaled.Height, 0);
  if (Scaled.Pixels.empty() || !Drawable(Image)) return Scaled;
  const TAxis Xs = AxisWeights(Image.Width, Scaled.Width);
  const TAxis Ys = AxisWeights(Image.Height, Scaled.Height);
  const long long Total = Xs.Total * Ys.Total;
  for (int Y = 0; Y < Scaled.Height; ++Y) {
    for (int X = 0; X < Scaled.Width; ++X) {
      long long Sum[4] = {0, 0, 0, 0};
      for (const TTap& TY : Ys.Taps[static_cast<size_t>(Y)])
        for (const TTap& TX : Xs.Taps[static_cast<size_t>(X)]) {
          const std::uint32_t P = Image.At(TX.Index, TY.Index);
          const long long W = TX.Weight * TY.Weight;
          for (int C = 0; C < 4; ++C) Sum[C] += W * ((P >> (8 * C)) & 0xFF);
        }
      std::uint32_t Out = 0;
      for (int C = 0; C < 4; ++C) Out |= static_cast<std::uint32_t>((Sum[C] + Total / 2) / Total) << (8 * C);
      Scaled.Pixels[static_cast<size_t>(Y) * Scaled.Width + X] = Out;
    }
  }
  return Scaled;
}

namespace {

// Blends Image, premultiplied and exactly Device's size, over the pixels of
// Device within the clip.
void Blend(HDC DC, const TRect& Device, const TPixelBuffer& Image) {
  const TRect Area = IntersectRect(Device, DC->State.Clip);
  for (int Y = Area.Top; Y < Area.Bottom; ++Y) {
    const std::uint32_t* Source = Image.Pixels.data() + static_cast<size_t>(Y - Device.Top) * Image.Width;
    std::uint32_t* Row = DC->Bits + static_cast<size_t>(Y) * DC->Width;
    for (int X = Area.Left; X < Area.Right; ++X) {
      const std::uint32_t S = Source[X - Device.Left];
      const std::uint32_t Keep = 255 - (S >> 24);
      if (Keep == 255) continue;
      if (Keep == 0) {
        Row[X] = S;
        continue;
      }
      // Premultiplied "over": each byte of the source plus what it lets
      // through of the byte beneath.
      const std::uint32_t D = Row[X];
      std::uint32_t Out = 0;
      for (int Shift = 0; Shift < 32; Shift += 8)
        Out |= std::min<std::uint32_t>(255, ((S >> Shift) & 0xFF) + (((D >> Shift) & 0xFF) * Keep + 127) / 255)
               << Shift;
      Row[X] = Out;
    }
  }
}

}  // namespace

void DrawImage(HDC DC, const TRect& Dest, const TPixelBuffer& Image, TColor KeyColor) {
  if (!DC || Dest.IsEmpty() || !Drawable(Image)) return;
  if (KeyColor != clNone) {
    DrawImage(DC, Dest, KeyedCopy(Image, KeyColor), clNone);
    return;
  }
  // The picture covers Dest's device pixels, scaled to them once.
  const TRect Device = DeviceRect(DC, Dest);
  if (Device.IsEmpty()) return;
  if (Device.Width() != Image.Width || Device.Height() != Image.Height)
    Blend(DC, Device, ScaleImage(Image, Device.Width(), Device.Height()));
  else
    Blend(DC, Device, Image);
}

}  // namespace draw
