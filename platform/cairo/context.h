// The drawing context behind HDC: a cairo context. Only backends and the
// drawing code include this; everything else sees HDC as an opaque handle.
#pragma once

#include <cairo.h>

#include "platform/drawing/drawing.h"

struct TDrawContext {
  cairo_t* Cr = nullptr;
};

namespace draw {

// Wraps a cairo context the caller keeps; FreeContext releases only the
// wrapper's own reference.
HDC WrapCairo(cairo_t* Cr);
// A context drawing into an image surface; the surface stays the caller's.
HDC CreateSurfaceContext(cairo_surface_t* Surface);

// R (user space) as device pixels of Cr's surface: each corner moved to the
// pixel corner platform/drawing/scale.h maps it to, so that a fill or a clip
// of R has sharp edges at any scale, and rectangles that meet in units meet
// in pixels.
TRect DevicePixels(cairo_t* Cr, const TRect& R);
// Adds R to Cr's path with its edges on the pixels DevicePixels gives.
void AddRect(cairo_t* Cr, const TRect& R);
// Where the corner of device pixel Device of Cr's surface lies in user space.
void PixelCorner(cairo_t* Cr, TPoint Device, double& X, double& Y);

}  // namespace draw
