// The placement of a windowed control in its form: a child window of the
// form's window at client coordinates in units, on the device pixels the
// form's scale maps them to, stacked in creation order, with visibility, the
// enabled state, a tooltip, and the name (and, for an edit, the value)
// assistive technology reads. The edit and the web view each own one.
#pragma once

#include "platform/win32/accessible.h"
#include "platform/win32/input.h"
#include "platform/win32/native.h"
#include "platform/win32/window.h"

#include <functional>

namespace win32 {

class TChildPlacement final : public TScaledChild {
 public:
  // Wnd, a new child window of Parent's, goes above the children made
  // before it; the placement destroys it when it goes. Field is the edit
  // whose value the window presents, or null.
  TChildPlacement(TWin32Window& Parent, WinHWND Wnd, HWND Field = nullptr);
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
  // Empty: the name the system gives the window.
  void SetAccessibleName(const String& Name);
  // The window's answer to WM_GETOBJECT: for its client object, the
  // system's own under the name and value the class layer gives; zero,
  // which leaves the request to the system, where there is nothing to
  // replace.
  LRESULT AnswerObjectRequest(WPARAM WParam, LPARAM LParam);
  void BringToFront();

  WinHWND Native() const { return FWnd; }

 private:
  TWin32Window& FParent;
  WinHWND FWnd;
  HWND FField;
  TRect FBounds;
  String FAccessibleName;
  TComRef<TChildAccessible> FAccessible;
};

}  // namespace win32
