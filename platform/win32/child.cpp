#include "platform/win32/child.h"

#include <algorithm>

#include "platform/gdi/comref.h"
#include "platform/win32/window.h"

namespace win32 {

namespace {

// The annotation service and the name property; declared by oleacc.h, but
// defined in no import library of mingw-w64.
constexpr CLSID AccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID AccPropServicesInterface = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr MSAAPROPID NameProperty = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

}  // namespace

TChildPlacement::TChildPlacement(TWin32Window& Parent, WinHWND Wnd) : FParent(Parent), FWnd(Wnd) {
  BringToFront();
  FParent.AddChild(*this);
}

TChildPlacement::~TChildPlacement() {
  FParent.RemoveChild(*this);
  FParent.SetChildToolTip(FWnd, String());
  // The annotation service asks a window's owner to take the window's
  // annotations back before the window goes.
  SetAccessibleName(String());
  DestroyWindow(FWnd);
}

void TChildPlacement::SetBounds(const TRect& ParentBounds) {
  FBounds = ParentBounds;
  const TRect Device = draw::ToDevice(ParentBounds, FParent.Scale());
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

void TChildPlacement::SetVisible(bool Visible) { ShowWindow(FWnd, Visible ? SW_SHOWNA : SW_HIDE); }

void TChildPlacement::SetEnabled(bool Enabled) { EnableWindow(FWnd, Enabled); }

void TChildPlacement::SetToolTip(const String& Text) { FParent.SetChildToolTip(FWnd, Text); }

void TChildPlacement::SetAccessibleName(const String& Name) {
  if (Name == FAccessibleName) return;
  FAccessibleName = Name;
  TComRef<IAccPropServices> Services;
  if (FAILED(CoCreateInstance(AccPropServices, nullptr, CLSCTX_INPROC_SERVER, AccPropServicesInterface,
                              reinterpret_cast<void**>(Services.Receive()))))
    return;
  // The annotation belongs to the window's client object, which is what a
  // client finds for the window and its focus events.
  if (Name.empty())
    Services->ClearHwndProps(FWnd, OBJID_CLIENT, CHILDID_SELF, &NameProperty, 1);
  else
    Services->SetHwndPropStr(FWnd, OBJID_CLIENT, CHILDID_SELF, NameProperty, Wide(Name));
}

void TChildPlacement::BringToFront() {
  SetWindowPos(FWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace win32
