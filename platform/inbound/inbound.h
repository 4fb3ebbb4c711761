// The entry points through which a backend hands native input to the class
// layer, one per kind of event. This is the only place native events become
// messages; tests inject events here too. An exception that escapes a handler
// is shown in the application's error box and goes no further.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/backend.h"
#include "platform/base/types.h"

namespace inbound {

enum class MouseAction { Move, Down, Up, DoubleClick, Leave, Enter };

struct MouseInput {
  MouseAction Action = MouseAction::Move;
  TMouseButton Button = mbLeft;
  TPoint Client;  // relative to the target's top-left corner
  TPoint Screen;
  TShiftState Shift;
  std::uint32_t Time = 0;
};

// Mouse over a top-level window or a windowed control.
void Mouse(HWND Target, const MouseInput& Input);

// What a native widget may still do with a key once the control's handlers
// have seen it.
struct KeystrokeResult {
  bool KeyConsumed = false;    // the widget must not act on the key itself
  bool CharsConsumed = false;  // nor type the characters it gives
};

// A key pressed on Target: a windowed control, or a window where no control
// has the keyboard focus. This is the keystroke rule of every backend: the
// key-down handlers, then one key-press per character the key types (also
// after a consumed key-down, as with a native edit); Tab or Shift+Tab
// without Ctrl and Alt that the handlers let through then moves the focus
// in the form's tab order, and counts as consumed. A handler that fails
// counts as having consumed its key.
KeystrokeResult KeyPressed(HWND Target, Word Key, const std::u16string& Chars, TShiftState Shift);
// The key goes up: the key-up handlers. True when one consumed it.
bool KeyReleased(HWND Target, Word Key, TShiftState Shift);
// The native side moves the keyboard focus on from Target (a windowed
// control, or a window for its active control), as Tab and Shift+Tab do:
// through the form's tab order.
void FocusNext(HWND Target, bool Forward);
// Keyboard focus arrived at (Gained) or left a windowed control.
void Focus(HWND Target, bool Gained);
// Paint: for a top-level window the damaged part of the client area; for an
// edit, its frame (the whole widget).
void Expose(HWND Target, HDC DC, const TRect& Damage);
// The window manager placed a top-level window here (screen pixels).
void Configure(HWND Target, const TRect& ScreenBounds);
void WindowState(HWND Target, TWindowState State);
void WindowActive(HWND Target, bool Active);
void CloseRequest(HWND Target);
// A system command the user gave natively (SC_MINIMIZE, SC_MAXIMIZE,
// SC_RESTORE, SC_CLOSE from the task bar, the window menu or a key) before
// the system acted on it: the form decides through WM_SYSCOMMAND, and any
// change it accepts comes back as a SetState on the window.
void SystemCommand(HWND Target, Cardinal Command);
// Where a point of a top-level window lies as the form's WM_NCHITTEST
// answers: HTCAPTION or a sizing code for a system that drags and resizes
// windows itself, HTCLIENT for everything else.
int HitTest(HWND Target, TPoint Screen);
// The user changed an edit's text natively.
void TextChanged(HWND Target);
// A web view's engine reports loading its page; Progress, from 0 to 1, goes
// with plProgress.
void PageLoad(HWND Target, TPageLoadEvent Event, double Progress = 0);
// Text is about to go into an edit by another way than a typed key: pasted
// from the clipboard or the selection, dropped, or committed by an input
// method. The control hears WM_PASTE first, and may change the text.
void Paste(HWND Target);

}  // namespace inbound
