/*
 * Ties a child window to its parent for as long as the placement lives, from registration to
 * destruction. Bounds are kept in units and converted on every SetBounds, so a change of scale
 * only applies them again. The accessible object is made on the first request that needs it, and
 * later names are passed on to it.
 */
#include "platform/win32/child.h"

#include <algorithm>

#include "platform/win32/window.h"

namespace win32 {

TChildPlacement::TChildPlacement(TWin32Window& Parent, WinHWND Wnd, HWND Field)
    : FParent(Parent), FWnd(Wnd), FField(Field) {
  BringToFront();
  FParent.AddChild(*this);
}

TChildPlacement::~TChildPlacement() {
  // Leaves the parent's list first; the window is destroyed last, after its tooltip and accessible
  // object have been detached from it.
  FParent.RemoveChild(*this);
  FParent.SetChildToolTip(FWnd, String());
  if (FAccessible) FAccessible->Disconnect();
  DestroyWindow(FWnd);
}

void TChildPlacement::SetBounds(const TRect& ParentBounds) {
  FBounds = ParentBounds;
  const TRect Device = draw::ToDevice(ParentBounds, FParent.Scale());
  // A negative width or height is raised to 0.
  SetWindowPos(FWnd, nullptr, Device.Left, Device.Top, std::max(0, Device.Width()), std::max(0, Device.Height()),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

TPointerTarget TChildPlacement::Pointer(HWND Handle) const {
  return TPointerTarget{FParent.Units(), FWnd, Handle, Point(FBounds.Left, FBounds.Top)};
}

void TChildPlacement::ScaleChanged() {
  SetBounds(FBounds);
  if (OnScaleChanged) OnScaleChanged();
}

// SW_SHOWNA shows the window without activating it.
void TChildPlacement::SetVisible(bool Visible) { ShowWindow(FWnd, Visible ? SW_SHOWNA : SW_HIDE); }

void TChildPlacement::SetEnabled(bool Enabled) { EnableWindow(FWnd, Enabled); }

void TChildPlacement::SetToolTip(const String& Text) { FParent.SetChildToolTip(FWnd, Text); }

void TChildPlacement::SetAccessibleName(const String& Name) {
  FAccessibleName = Name;
  if (FAccessible) FAccessible->SetName(Name);
}

LRESULT TChildPlacement::AnswerObjectRequest(WPARAM WParam, LPARAM LParam) {
  // An edit is answered for even without a name, because its value is still to be presented.
  if (!AsksForClient(LParam) || (FAccessibleName.empty() && !FField)) return 0;
  if (!FAccessible) {
    FAccessible = TChildAccessible::Create(FWnd, FField);
    if (!FAccessible) return 0;
    FAccessible->SetName(FAccessibleName);
  }
  return FAccessible->Answer(WParam);
}

void TChildPlacement::BringToFront() {
  // Null is HWND_TOP here, and without SWP_NOZORDER it raises the window above its siblings.
  SetWindowPos(FWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace win32
