// The placement of a windowed control in its form: a child window of the
// form's window at client coordinates, stacked in creation order, with
// visibility, the enabled state, a tooltip, and the name (and, for an edit,
// the value) assistive technology reads. The edit and the web view each own
// one.
#pragma once

#include "platform/win32/accessible.h"
#include "platform/win32/native.h"

namespace win32 {

class TWin32Window;

class TChildPlacement {
 public:
  // Wnd, a new child window of Parent's, goes above the children made
  // before it; the placement destroys it when it goes. Field is the edit
  // whose value the window presents, or null.
  TChildPlacement(TWin32Window& Parent, WinHWND Wnd, HWND Field = nullptr);
  ~TChildPlacement();
  TChildPlacement(const TChildPlacement&) = delete;
  TChildPlacement& operator=(const TChildPlacement&) = delete;

  void SetBounds(const TRect& ParentBounds);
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
  String FAccessibleName;
  TComRef<TChildAccessible> FAccessible;
};

}  // namespace win32
