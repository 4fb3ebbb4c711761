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

}  // namespace draw
