/*
 * Creates, clips, copies and frees drawing contexts over plain 32-bit pixels. A surface context
 * owns its DIB section and memory DC, while a buffer context borrows the caller's pixels; a null
 * Dc means there is nothing for FreeContext to release in GDI or for CopyToWindow to copy.
 * DeviceRect maps units to pixels through the origin that PushClip shifts and PopClip restores.
 */
#include "platform/gdi/context.h"

#include "platform/drawing/scale.h"

#include <algorithm>
#include <cstring>

namespace draw {

HDC CreateSurfaceContext(int Width, int Height, double Scale, TPoint Anchor) {
  auto* DC = new TDrawContext;
  DC->Scale = Scale > 0 ? Scale : 1.0;
  DC->Anchor = Anchor;
  DC->Width = std::max(Width, 0);
  DC->Height = std::max(Height, 0);
  DC->State.Clip = Rect(0, 0, DC->Width, DC->Height);
  // An empty surface needs no bitmap: Bits stays null, and the empty clip keeps fills from
  // touching it.
  if (DC->Width == 0 || DC->Height == 0) return DC;
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  Info.bmiHeader.biWidth = DC->Width;
  Info.bmiHeader.biHeight = -DC->Height;  // negative: rows top to bottom
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 32;
  Info.bmiHeader.biCompression = BI_RGB;
  void* Bits = nullptr;
  DC->Dc = CreateCompatibleDC(nullptr);
  DC->Bitmap = DC->Dc ? CreateDIBSection(DC->Dc, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0) : nullptr;
  if (!DC->Bitmap) {
    if (DC->Dc) DeleteDC(DC->Dc);
    delete DC;
    throw Exception(u"Cannot create a drawing surface");
  }
  DC->Bits = static_cast<std::uint32_t*>(Bits);
  std::memset(DC->Bits, 0, static_cast<size_t>(DC->Width) * DC->Height * 4);
  DC->OldBitmap = SelectObject(DC->Dc, DC->Bitmap);
  return DC;
}

HDC CreateMeasureContext() { return CreateSurfaceContext(0, 0); }

TRect DeviceRect(HDC DC, const TRect& R) {
  const TPoint At = Point(DC->State.Origin.X + DC->Anchor.X, DC->State.Origin.Y + DC->Anchor.Y);
  // At scale 1.5 and anchor 10, a left edge at 2 maps to 18 - 15 = 3.
  const TPoint Corner = draw::ToDevice(DC->Anchor, DC->Scale);
  return OffsetRect(draw::ToDevice(OffsetRect(R, At.X, At.Y), DC->Scale), -Corner.X, -Corner.Y);
}

TRect DeviceBounds(HDC DC, const TRect& R) { return DC ? DeviceRect(DC, R) : R; }

double DeviceScale(HDC DC) { return DC ? DC->Scale : 1.0; }

HDC CreateBufferContext(TPixelBuffer& Target, double Scale) {
  Target.Width = std::max(Target.Width, 0);
  Target.Height = std::max(Target.Height, 0);
  // Pixels survive when the size already matches. The context points into this storage, so Target
  // must outlive it and not be resized meanwhile.
  Target.Pixels.resize(static_cast<size_t>(Target.Width) * Target.Height);
  auto* DC = new TDrawContext;
  DC->Width = Target.Width;
  DC->Height = Target.Height;
  DC->Scale = Scale > 0 ? Scale : 1.0;
  DC->Bits = Target.Pixels.empty() ? nullptr : Target.Pixels.data();
  DC->State.Clip = DC->Bits ? Rect(0, 0, DC->Width, DC->Height) : TRect{};
  return DC;
}

void FreeContext(HDC DC) {
  if (!DC) return;
  if (DC->Dc) {
    // GDI will not delete a bitmap while it is selected into a DC, so the old one goes back first.
    SelectObject(DC->Dc, DC->OldBitmap);
    DeleteObject(DC->Bitmap);
    DeleteDC(DC->Dc);
  }
  delete DC;
}

void CopyToWindow(HDC DC, WinHDC Target, const TRect& Area) {
  if (!DC || !DC->Dc || !Target) return;
  const TRect R = IntersectRect(Area, Rect(0, 0, DC->Width, DC->Height));
  if (R.IsEmpty()) return;
  GdiFlush();
  BitBlt(Target, R.Left, R.Top, R.Width(), R.Height(), DC->Dc, R.Left, R.Top, SRCCOPY);
}

void PushClip(HDC DC, const TRect& Clip, TPoint Origin) {
  DC->Saved.push_back(DC->State);
  // Clip is mapped before the origin moves, so it is in the caller's coordinates; intersecting
  // means nested clips can only shrink.
  DC->State.Clip = IntersectRect(DC->State.Clip, DeviceRect(DC, Clip));
  DC->State.Origin = Point(DC->State.Origin.X + Origin.X, DC->State.Origin.Y + Origin.Y);
}

void PopClip(HDC DC) {
  if (DC->Saved.empty()) return;
  DC->State = DC->Saved.back();
  DC->Saved.pop_back();
}

}  // namespace draw
