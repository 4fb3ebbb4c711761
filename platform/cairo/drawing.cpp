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

// Bands of width W along the inside of R; they never overlap, so the
// winding fill paints each pixel once.
void AddFrame(cairo_t* Cr, const TRect& R, int W) {
  if (W * 2 >= R.Width() || W * 2 >= R.Height()) {
    AddRect(Cr, R);
    return;
  }
  AddRect(Cr, Rect(R.Left, R.Top, R.Right, R.Top + W));
  AddRect(Cr, Rect(R.Left, R.Bottom - W, R.Right, R.Bottom));
  AddRect(Cr, Rect(R.Left, R.Top + W, R.Left + W, R.Bottom - W));
  AddRect(Cr, Rect(R.Right - W, R.Top + W, R.Right, R.Bottom - W));
}

// Device pixels to a unit of Cr's current coordinates, across: the
// transformation's scale times the surface's own (a window's surface on a
// scaled screen has two pixels to a unit before any transformation).
double PixelsPerUnit(cairo_t* Cr) {
  double SurfaceX = 1.0, SurfaceY = 1.0;
  cairo_surface_get_device_scale(cairo_get_group_target(Cr), &SurfaceX, &SurfaceY);
  double AcrossX = 1.0, AcrossY = 0.0;
  cairo_user_to_device_distance(Cr, &AcrossX, &AcrossY);
  return std::hypot(AcrossX, AcrossY) * SurfaceX;
}

// An image surface reading Image's pixels in place; Image must outlive it.
cairo_surface_t* WrapPixels(const TPixelBuffer& Image) {
  // cairo only reads a source surface, so handing it the const pixels is safe.
  auto* Data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(Image.Pixels.data()));
  return cairo_image_surface_create_for_data(Data, CAIRO_FORMAT_ARGB32, Image.Width, Image.Height, Image.Width * 4);
}

}  // namespace

HDC CreateBufferContext(TPixelBuffer& Target, double Scale) {
  const int W = std::max(Target.Width, 0);
  const int H = std::max(Target.Height, 0);
  Target.Pixels.resize(static_cast<size_t>(W) * H);
  cairo_surface_t* Surface =
      W > 0 && H > 0 ? cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Target.Pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, W, H, W * 4)
                     : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
  // The context holds the only reference left, so freeing the context
  // finishes the surface, which flushes every pending write into Target.
  if (Scale > 0 && Scale != 1) cairo_surface_set_device_scale(Surface, Scale, Scale);
  HDC DC = CreateSurfaceContext(Surface);
  cairo_surface_destroy(Surface);
  return DC;
}

double DeviceScale(HDC DC) { return DC ? PixelsPerUnit(DC->Cr) : 1.0; }

void FillRect(HDC DC, const TRect& R, TColor Color) {
  if (!DC || R.IsEmpty()) return;
  cairo_t* Cr = DC->Cr;
  cairo_save(Cr);
  SetSourceColor(Cr, Color);
  AddRect(Cr, R);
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
    AddRect(Cr, Rect(R.Left + Inset, R.Top + Inset, R.Right - Inset, R.Bottom - Inset));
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

// Paints Image scaled over the device pixels Dest covers, with Operator.
void PaintScaled(cairo_t* Cr, const TRect& Dest, const TPixelBuffer& Image, cairo_operator_t Operator) {
  const TRect Device = DevicePixels(Cr, Dest);
  if (Device.IsEmpty()) return;
  cairo_surface_t* Surface = WrapPixels(Image);
  double SurfaceX = 1.0, SurfaceY = 1.0;
  cairo_surface_get_device_scale(cairo_get_group_target(Cr), &SurfaceX, &SurfaceY);
  cairo_save(Cr);
  // Drawn in device pixels from here on.
  cairo_identity_matrix(Cr);
  cairo_scale(Cr, 1.0 / SurfaceX, 1.0 / SurfaceY);
  cairo_rectangle(Cr, Device.Left, Device.Top, Device.Width(), Device.Height());
  cairo_clip(Cr);
  cairo_translate(Cr, Device.Left, Device.Top);
  cairo_scale(Cr, static_cast<double>(Device.Width()) / Image.Width,
              static_cast<double>(Device.Height()) / Image.Height);
  cairo_set_source_surface(Cr, Surface, 0, 0);
  cairo_pattern_t* Pattern = cairo_get_source(Cr);
  // Shrinking needs a filter that averages (a 62 x 21 logo squeezed into
  // 57 x 18 must not lose strokes); at natural size or when enlarging, whole
  // pixels are copied or repeated, keeping one-pixel lines crisp. PAD keeps
  // the edges from fading into the transparent outside. What counts is the
  // size in device pixels: a picture drawn at twice the resolution into a
  // surface scaled by two is copied pixel for pixel.
  const bool Shrinking = Device.Width() < Image.Width || Device.Height() < Image.Height;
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
