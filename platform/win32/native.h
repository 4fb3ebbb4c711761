// What the Win32 backend's files share: the class layer's handle record and
// Windows' headers (read as platform/gdi/windows_headers.h explains), and the
// conversions between the two.
#pragma once

#include "platform/controls/controls.h"
#include "platform/inbound/inbound.h"

#include "platform/gdi/windows_headers.h"

#include <cstdio>
#include <exception>
#include <string>

namespace win32 {

inline const wchar_t* Wide(const String& Text) { return reinterpret_cast<const wchar_t*>(Text.c_str()); }
inline RECT ToRect(const TRect& R) { return RECT{R.Left, R.Top, R.Right, R.Bottom}; }
inline TRect FromRect(const RECT& R) { return Rect(R.left, R.top, R.right, R.bottom); }

// The modifier keys and mouse buttons held now.
TShiftState ShiftState();

// Tells the class layer of a mouse event on Wnd, whose control is Handle;
// LParam holds the client point as the mouse messages carry it.
void SendMouse(WinHWND Wnd, HWND Handle, inbound::MouseAction Action, TMouseButton Button, LPARAM LParam);

// The characters a key just pressed on Wnd types: TranslateMessage has
// queued them as WM_CHAR right behind its WM_KEYDOWN, and they are taken off
// the queue here, so that the key and its characters go to the class layer
// as one keystroke. A character that arrives without a key before it (an
// input method's result, text another program sends) is not among them.
std::u16string TakeTypedChars(WinHWND Wnd);

// Runs the handling of one native message. Window procedures are called
// from Windows' own code, which no exception may cross; inbound already
// shows a handler's exception, so what arrives here is the backend's own
// fault and goes to standard error.
template <typename Fn>
void Guarded(const char* What, Fn Action) {
  try {
    Action();
  } catch (const std::exception& E) {
    std::fprintf(stderr, "torvane: %s: %s\n", What, E.what());
  } catch (...) {
    std::fprintf(stderr, "torvane: %s: unknown error\n", What);
  }
}

HINSTANCE Instance();

// A notification a window gets about one of its child controls (the colours
// of an edit, an edit's change) goes back to that child as this message plus
// the notification's own, so that each control answers for itself and the
// window needs to know no control's class.
constexpr UINT ReflectedMessage = WM_APP + 0x100;

}  // namespace win32
