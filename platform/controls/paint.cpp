// Invalidation and painting. Windowless controls have no surface of their
// own: a repaint of one is a repaint of that part of its parent, up to the
// top-level window, which paints its background and then its windowless
// children, each clipped to its bounds.
#include "platform/controls/controls.h"

#include "platform/controls/toplevel.h"

void TControl::Invalidate() {
  if (FParent && FVisible) FParent->InvalidateRect(BoundsRect());
}

void TWinControl::Invalidate() {
  if (!Parent()) {
    InvalidateRect(ClientRect());
    return;
  }
  if (NativeChildWidget() == nullptr) TControl::Invalidate();
}

void TWinControl::InvalidateRect(const TRect& Area) {
  if (Area.IsEmpty()) return;
  if (Parent()) {
    Parent()->InvalidateRect(OffsetRect(Area, Left(), Top()));
    return;
  }
  if (TTopLevelWindow* Window = TopLevelParent())
    if (auto* Native = Window->NativeWindowObject()) Native->Invalidate(Area);
}

void TWinControl::RedrawNative(const TRect* Area, Cardinal Flags) {
  if (Flags & RDW_INVALIDATE) InvalidateRect(Area ? *Area : ClientRect());
}

void TWinControl::PaintControls(HDC DC, const TRect& Damage) {
  draw::FillRect(DC, Damage, ColorToRGB(Color()));
  for (TControl* C : std::vector<TControl*>(FControls)) {
    if (IsWindowed(C) || !C->Visible()) continue;
    TRect Bounds = C->BoundsRect();
    TRect Clip = IntersectRect(Bounds, Damage);
    if (Clip.IsEmpty()) continue;
    draw::PushClip(DC, Clip, Point(Bounds.Left, Bounds.Top));
    try {
      C->Perform(WM_PAINT, reinterpret_cast<std::uintptr_t>(DC), 0);
    } catch (...) {
      draw::PopClip(DC);
      throw;
    }
    draw::PopClip(DC);
  }
}
