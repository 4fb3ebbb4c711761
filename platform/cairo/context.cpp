#include "platform/cairo/context.h"

namespace draw {

HDC WrapCairo(cairo_t* Cr) {
  auto* DC = new TDrawContext;
  DC->Cr = cairo_reference(Cr);
  return DC;
}

HDC CreateSurfaceContext(cairo_surface_t* Surface) {
  auto* DC = new TDrawContext;
  DC->Cr = cairo_create(Surface);
  return DC;
}

HDC CreateMeasureContext() {
  cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  HDC DC = CreateSurfaceContext(Surface);
  cairo_surface_destroy(Surface);
  return DC;
}

void FreeContext(HDC DC) {
  if (!DC) return;
  cairo_destroy(DC->Cr);
  delete DC;
}

}  // namespace draw

namespace draw {

void PushClip(HDC DC, const TRect& Clip, TPoint Origin) {
  cairo_save(DC->Cr);
  cairo_rectangle(DC->Cr, Clip.Left, Clip.Top, Clip.Width(), Clip.Height());
  cairo_clip(DC->Cr);
  cairo_translate(DC->Cr, Origin.X, Origin.Y);
}

void PopClip(HDC DC) { cairo_restore(DC->Cr); }

}  // namespace draw
