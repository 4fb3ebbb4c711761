// Rectangles and images on a cairo context. Outlines are built from filled
// whole-pixel rectangles rather than stroked, so one-pixel lines land on
// exactly one row or column of pixels with no antialiasing smear.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/cairo/context.h"
#include "platform/drawing/pixels.h"

namespace draw {

namespace {

void SetSourceColor(cairo_t* Cr, TColor Color) {
  const TColor C = ColorToRGB(Color);
  cairo_set_source_rgb(Cr, GetRValue(C) / 255.0, GetGValue(C) / 255.0, GetBValue(C) / 255.0);
}

void AddRect(cairo_t* Cr, int Left, int Top, int Right, int Bottom) {
  if (Right > Left && Bottom > Top) cairo_rectangle(Cr, Left, Top, Right - Left, Bottom - Top);
}

// Bands of width W along the inside of R; they never overlap, so the
// winding fill paints each pixel once.
void AddFrame(cairo_t* Cr, const TRect& R, int W) {
  if (W * 2 >= R.Width() || W * 2 >= R.Height()) {
    AddRect(Cr, R.Left, R.Top, R.Right, R.Bottom);
    return;
  }
  AddRect(Cr, R.Left, R.Top, R.Right, R.Top + W);
  AddRect(Cr, R.Left, R.Bottom - W, R.Right, R.Bottom);
  AddRect(Cr, R.Left, R.Top + W, R.Left + W, R.Bottom - W);
  AddRect(Cr, R.Right - W, R.Top + W, R.Right, R.Bottom - W);
}

struct TScale {
  double X, Y;
};

// Device pixels to a unit of Cr's current coordinates, across and down: the
// transformation's scale times the surface's own (a window's surface on a
// scaled screen has two pixels to a unit before any transformation).
TScale PixelsPerUnit(cairo_t* Cr) {
  double SurfaceX = 1.0, SurfaceY = 1.0;
  cairo_surface_get_device_scale(cairo_get_group_target(Cr), &SurfaceX, &SurfaceY);
  double AcrossX = 1.0, AcrossY = 0.0, DownX = 0.0, DownY = 1.0;
  cairo_user_to_device_distance(Cr, &AcrossX, &AcrossY);
  cairo_user_to_device_distance(Cr, &DownX, &DownY);
  return {std::hypot(AcrossX, AcrossY) * SurfaceX, std::hypot(DownX, DownY) * SurfaceY};
}

// An image surface reading Image's pixels in place; Image must outlive it.
cairo_surface_t* WrapPixels(const TPixelBuffer& Image) {
  // cairo only reads a source surface, so handing it the const pixels is safe.
  auto* Data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(Image.Pixels.data()));
  return cairo_image_surface_create_for_data(Data, CAIRO_FORMAT_ARGB32, Image.Width, Image.Height, Image.Width * 4);
}

}  // namespace

HDC CreateBufferContext(TPixelBuffer& Target, int Scale) {
  const int W = std::max(Target.Width, 0);
  const int H = std::max(Target.Height, 0);
  Target.Pixels.resize(static_cast<size_t>(W) * H);
  cairo_surface_t* Surface =
      W > 0 && H > 0 ? cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Target.Pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, W, H, W * 4)
                     : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
  // The context holds the only reference left, so freeing the context
  // finishes the surface, which flushes every pending write into Target.
  if (Scale > 1) cairo_surface_set_device_scale(Surface, Scale, Scale);
  HDC DC = CreateSurfaceContext(Surface);
  cairo_surface_destroy(Surface);
  return DC;
}

double DeviceScale(HDC DC) { return DC ? PixelsPerUnit(DC->Cr).X : 1.0; }

void FillRect(HDC DC, const TRect& R, TColor Color) {
  if (!DC || R.IsEmpty()) return;
  cairo_t* Cr = DC->Cr;
  cairo_save(Cr);
  SetSourceColor(Cr, Color);
  AddRect(Cr, R.Left, R.Top, R.Right, R.Bottom);
  cairo_fill(Cr);
  cairo_restore(Cr);
}

void FrameRect(HDC DC, const TRect& R, TColor Color) { Rectangle(DC, R, Color, 1, false, clNone); }

void Rectangle(HDC DC, const TRect& R, TColor PenColor, int PenWidth, bool Fill, TColor FillColor) {
  if (!DC || R.IsEmpty()) return;
  cairo_t* Cr = DC->Cr;
  cairo_save(Cr);
  if (Fill) {
    const int Inset = std::max(PenWidth, 0);
    SetSourceColor(Cr, FillColor);
    AddRect(Cr, R.Left + Inset, R.Top + Inset, R.Right - Inset, R.Bottom - Inset);
    cairo_fill(Cr);
  }
  if (PenWidth > 0) {
    SetSourceColor(Cr, PenColor);
    AddFrame(Cr, R, PenWidth);
    cairo_fill(Cr);
  }
  cairo_restore(Cr);
}

namespace {

// Paints Image scaled into Dest with Operator.
void PaintScaled(cairo_t* Cr, const TRect& Dest, const TPixelBuffer& Image, cairo_operator_t Operator) {
  cairo_surface_t* Surface = WrapPixels(Image);
  const double SX = static_cast<double>(Dest.Width()) / Image.Width;
  const double SY = static_cast<double>(Dest.Height()) / Image.Height;
  cairo_save(Cr);
  AddRect(Cr, Dest.Left, Dest.Top, Dest.Right, Dest.Bottom);
  cairo_clip(Cr);
  cairo_translate(Cr, Dest.Left, Dest.Top);
  cairo_scale(Cr, SX, SY);
  cairo_set_source_surface(Cr, Surface, 0, 0);
  cairo_pattern_t* Pattern = cairo_get_source(Cr);
  // Shrinking needs a filter that averages (a 62 x 21 logo squeezed into
  // 57 x 18 must not lose strokes); at natural size or when enlarging, whole
  // pixels are copied or repeated, keeping one-pixel lines crisp. PAD keeps
  // the edges from fading into the transparent outside. What counts is the
  // scale in device pixels: a picture drawn at twice the resolution into a
  // surface scaled by two is copied pixel for pixel.
  const TScale Device = PixelsPerUnit(Cr);
  const bool Shrinking = Device.X < 1.0 - 1e-9 || Device.Y < 1.0 - 1e-9;
  cairo_pattern_set_filter(Pattern, Shrinking ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(Pattern, CAIRO_EXTEND_PAD);
  cairo_set_operator(Cr, Operator);
  cairo_paint(Cr);
  cairo_restore(Cr);
  cairo_surface_destroy(Surface);
}

}  // namespace

void DrawImage(HDC DC, const TRect& Dest, const TPixelBuffer& Image, TColor KeyColor) {
  if (!DC || Dest.IsEmpty() || !Drawable(Image)) return;
  if (KeyColor != clNone) {
    DrawImage(DC, Dest, KeyedCopy(Image, KeyColor), clNone);
    return;
  }
  PaintScaled(DC->Cr, Dest, Image, CAIRO_OPERATOR_OVER);
}

TPixelBuffer ScaleImage(const TPixelBuffer& Image, int Width, int Height) {
  TPixelBuffer Scaled;
  Scaled.Width = std::max(Width, 0);
  Scaled.Height = std::max(Height, 0);
  Scaled.Pixels.assign(static_cast<size_t>(Scaled.Width) * Scaled.Height, 0);
  if (Scaled.Pixels.empty() || !Drawable(Image)) return Scaled;
  {
    const TContextHolder DC(CreateBufferContext(Scaled));
    PaintScaled(DC->Cr, TRect{0, 0, Scaled.Width, Scaled.Height}, Image, CAIRO_OPERATOR_SOURCE);
  }
  return Scaled;
}

}  // namespace draw
