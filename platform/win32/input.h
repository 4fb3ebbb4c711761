// Translation of Windows' input messages into the terms of the class layer:
// shift states, points in units, mouse buttons and the characters a key
// types, handed to the inbound entry points for a control's native window.
#pragma once

#include "platform/win32/native.h"

#include <string>

namespace win32 {

// The modifier keys and mouse buttons held now.
TShiftState ShiftState();

// The point a mouse message carries in LParam, in the coordinates the
// message gives it in.
TPoint PointOf(LPARAM LParam);

// Where the units of a form's layout lie on its window: the window's scale
// (device pixels to a unit) and where its client area's corner lies on the
// screen in units, as the class layer knows the form's bounds.
struct TUnitMapping {
  WinHWND Window = nullptr;
  double Scale = 1;
  TPoint ScreenOrigin;

  // A point of Wnd's client area (Window or a child of it) in device pixels
  // as a point of Window's client area in units: the unit the pixel lies in,
  // so that a click lands in the control that painted the pixel.
  TPoint ClientUnits(WinHWND Wnd, TPoint Device) const;
  // A point of Window's client area in units as a point of the screen in
  // units.
  TPoint ScreenUnits(TPoint Client) const { return Point(ScreenOrigin.X + Client.X, ScreenOrigin.Y + Client.Y); }
};

// The pointer on Wnd, which Handle's control is, lying at Origin (units) in
// the form's client area; LParam holds Wnd's client point in device pixels
// as the mouse messages carry it.
struct TPointerTarget {
  TUnitMapping Units;
  WinHWND Wnd = nullptr;
  HWND Handle = nullptr;
  TPoint Origin;
};

// Tells the class layer of a mouse event on Target.
void SendMouse(const TPointerTarget& Target, inbound::MouseAction Action, TMouseButton Button, LPARAM LParam);
// The same for a button message (WM_LBUTTONDOWN to WM_MBUTTONDBLCLK), whose
// button and action it says.
void SendButton(const TPointerTarget& Target, UINT Msg, LPARAM LParam);
// The pointer has left Target's window.
void SendMouseLeave(const TPointerTarget& Target);

// Whether the pointer is over a window: Windows reports its moves, and its
// leaving only when asked to after it came in.
class TPointerTracking {
 public:
  // For WM_MOUSEMOVE on Wnd: true when the pointer has just come in, and
  // then asks for WM_MOUSELEAVE.
  bool Entered(WinHWND Wnd);
  // For WM_MOUSELEAVE.
  void Left() { FTracking = false; }

 private:
  bool FTracking = false;
};

// The characters a key just pressed on Wnd types (KeyMessage WM_KEYDOWN or
// WM_SYSKEYDOWN): TranslateMessage has queued them as WM_CHAR right behind
// the key message, and they are taken off the queue here, so that the key
// and its characters go to the class layer as one keystroke. A character
// that arrives without a key before it (an input method's result, text
// another program sends) is not among them. With Alt held a key gives
// WM_SYSCHAR rather than characters, which stays Windows' own (the window
// menu, Alt+Space).
std::u16string TakeTypedChars(WinHWND Wnd, UINT KeyMessage);

// Hands a key pressed on Handle's control, with the characters it types, to
// the class layer's keystroke rule.
inbound::KeystrokeResult SendKeyDown(HWND Handle, WPARAM Key, const std::u16string& Chars);
// The key goes up; true when a handler consumed it.
bool SendKeyUp(HWND Handle, WPARAM Key);

}  // namespace win32
