// The drawing context behind HDC on Windows: 32-bit premultiplied pixels, the
// layout of TPixelBuffer and of a top-down 32-bit DIB section alike. A
// surface context owns a DIB section in a memory DC, so that it can be
// copied to a window; a buffer context draws straight into the caller's
// TPixelBuffer, so that contexts nested over one buffer (a frame painted
// through a second context while the first is open) see each other's pixels.
// Only the Windows backend and the drawing code include this; everything
// else sees HDC as an opaque handle.
//
// GDI's own rectangle, text and blending calls either leave the alpha byte
// of a 32-bit pixel at zero or need a DC of their own to draw into, so the
// drawing code writes the pixels itself: rectangles are filled, pictures are
// blended (premultiplied "over", correctly rounded), and text is rasterised
// by GDI as coverage in a scratch DIB and blended in the text colour.
#pragma once

#include "platform/gdi/windows_headers.h"

#include <cstdint>
#include <vector>

struct TDrawContext {
  std::uint32_t* Bits = nullptr;  // Width x Height, rows top to bottom
  int Width = 0;
  int Height = 0;
  // Device pixels to a unit of the drawing coordinates, and the unit point
  // of a larger layout that the surface's top-left pixel stands for (a child
  // window's place in its form): units map to pixels as they do on the
  // layout's own surface, edges rounded as platform/drawing/scale.h says, so
  // that the two meet pixel for pixel.
  double Scale = 1;
  TPoint Anchor;
  // A surface context's own DIB section and the memory DC it is selected in.
  WinHDC Dc = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ OldBitmap = nullptr;
  // Where drawing may land, in device pixels, and where the current
  // coordinates' origin lies, in units; PushClip saves them.
  struct TState {
    TRect Clip;
    TPoint Origin;
  };
  TState State;
  std::vector<TState> Saved;
};

namespace draw {

// R in the current coordinates as device pixels.
TRect DeviceRect(HDC DC, const TRect& R);

// A context over a new surface of Width x Height pixels, transparent black,
// for painting off screen and then copying to a window with CopyToWindow;
// Scale pixels to a unit, the top-left pixel standing for Anchor.
HDC CreateSurfaceContext(int Width, int Height, double Scale = 1, TPoint Anchor = {});
// The GDI font for Font at Scale pixels to a unit, kept for the run, for
// native controls that draw text themselves.
HFONT GdiFont(const TFontData& Font, double Scale = 1);
// Copies the part Area of the context's surface (device pixels) to the same
// place of Target, a window's device context.
void CopyToWindow(HDC DC, WinHDC Target, const TRect& Area);

}  // namespace draw
