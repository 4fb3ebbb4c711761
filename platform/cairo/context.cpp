/*
 * Creates and frees the cairo contexts behind HDC and lines rectangles up with whole pixels.
 * AddRect sends corners through DevicePixels, which rounds them in device pixels, and back through
 * PixelCorner into user space before they join the path. PushClip and PopClip must pair, since
 * they nest on cairo's own save stack.
 */
#include "platform/cairo/context.h"

#include "platform/drawing/scale.h"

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
  // The context holds its own reference, so the surface lives until FreeContext.
  cairo_surface_destroy(Surface);
  return DC;
}

void FreeContext(HDC DC) {
  if (!DC) return;
  cairo_destroy(DC->Cr);
  delete DC;
}

namespace {

// The pixels of the surface to a unit of device space, which the CTM does not
// count: two on a window of a screen scaled by two before any transformation.
void SurfaceScale(cairo_t* Cr, double& X, double& Y) {
  X = Y = 1.0;
  cairo_surface_get_device_scale(cairo_get_group_target(Cr), &X, &Y);
}

}  // namespace

TRect DevicePixels(cairo_t* Cr, const TRect& R) {
  double SX, SY;
  SurfaceScale(Cr, SX, SY);
  double Left = R.Left, Top = R.Top, Right = R.Right, Bottom = R.Bottom;
  cairo_user_to_device(Cr, &Left, &Top);
  cairo_user_to_device(Cr, &Right, &Bottom);
  // With a surface scale of 2 and no transformation, an edge at 10 is rounded as 20.
  return Rect(NearestEdge(Left * SX), NearestEdge(Top * SY), NearestEdge(Right * SX), NearestEdge(Bottom * SY));
}

void PixelCorner(cairo_t* Cr, TPoint Device, double& X, double& Y) {
  double SX, SY;
  SurfaceScale(Cr, SX, SY);
  X = Device.X / SX;
  Y = Device.Y / SY;
  cairo_device_to_user(Cr, &X, &Y);
}

void AddRect(cairo_t* Cr, const TRect& R) {
  if (R.IsEmpty()) return;
  const TRect Device = DevicePixels(Cr, R);
  double Left, Top, Right, Bottom;
  PixelCorner(Cr, Point(Device.Left, Device.Top), Left, Top);
  PixelCorner(Cr, Point(Device.Right, Device.Bottom), Right, Bottom);
  cairo_rectangle(Cr, Left, Top, Right - Left, Bottom - Top);
}

TRect DeviceBounds(HDC DC, const TRect& R) { return DC ? DevicePixels(DC->Cr, R) : R; }

}  // namespace draw

namespace draw {

void PushClip(HDC DC, const TRect& Clip, TPoint Origin) {
  cairo_save(DC->Cr);
  AddRect(DC->Cr, Clip);
  cairo_clip(DC->Cr);
  // Moving the origin after clipping keeps Clip in the outer coordinates; the other order would
  // shift the clip by Origin too.
  cairo_translate(DC->Cr, Origin.X, Origin.Y);
}

void PopClip(HDC DC) { cairo_restore(DC->Cr); }

}  // namespace draw
