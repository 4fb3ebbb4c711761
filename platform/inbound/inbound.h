// The entry points through which a backend hands native input to the class
// layer, one per kind of event. This is the only place native events become
// messages; tests inject events here too. An exception that escapes a handler
// is shown in the application's error box and goes no further.
#pragma once

#include <cstdint>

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

enum class KeyAction { Down, Press, Up };

struct KeyInput {
  KeyAction Action = KeyAction::Down;
  Word Key = 0;        // virtual key, for Down and Up
  char16_t Char = 0;   // the character, for Press
  TShiftState Shift;
};

// Mouse over a top-level window or a windowed control.
void Mouse(HWND Target, const MouseInput& Input);
// A key for a windowed control (or a window without one). Returns true when a
// handler consumed it, in which case the native widget must not act on it.
bool Key(HWND Target, const KeyInput& Input);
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

}  // namespace inbound
