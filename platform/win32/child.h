// The placement of a windowed control in its form: a child window of the
// form's window at client coordinates in units, on the device pixels the
// form's scale maps them to, stacked in creation order, with visibility, the
// enabled state, a tooltip and a name for assistive technology. The edit and
// the web view each own one.
#pragma once

#include "platform/win32/input.h"
#include "platform/win32/native.h"
#include "platform/win32/window.h"

#include <functional>

namespace win32 {

class TChildPlacement final : public TScaledChild {
 public:
  // Wnd, a new child window of Parent's, goes above the children made
  // before it; the placement destroys it when it goes.
  TChildPlacement(TWin32Window& Parent, WinHWND Wnd);
  ~TChildPlacement();
  TChildPlacement(const TChildPlacement&) = delete;
  TChildPlacement& operator=(const TChildPlacement&) = delete;

  void SetBounds(const TRect& ParentBounds);
  // The bounds in units, in the form's client area.
  const TRect& Bounds() const { return FBounds; }
  TWin32Window& Parent() const { return FParent; }
  // The pointer on the child window, for Handle's control.
  TPointerTarget Pointer(HWND Handle) const;
  // The form's scale changed: the window takes the pixels its bounds map to
  // now, and then OnScaleChanged runs (an edit's font and frame follow).
  void ScaleChanged() override;
  std::function<void()> OnScaleChanged;
  void SetVisible(bool Visible);
  void SetEnabled(bool Enabled);
  void SetToolTip(const String& Text);
  // The system's own accessible object for the window (the EDIT's, the page
  // host's) stays in charge; only its MSAA name is replaced, through the
  // system's dynamic annotation service, which every client of the standard
  // object (MSAA, and UI Automation through its MSAA bridge) then reads. An
  // empty name gives the window its own back; where the system has no
  // annotation service the window keeps its own.
  void SetAccessibleName(const String& Name);
  void BringToFront();

  WinHWND Native() const { return FWnd; }

 private:
  TWin32Window& FParent;
  WinHWND FWnd;
  TRect FBounds;
  String FAccessibleName;
};

}  // namespace win32
