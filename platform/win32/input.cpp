/*
 * Turns Windows' mouse and key messages into calls to the inbound entry points. Button and leave
 * events reduce to an action, a button and a packed point, and go through SendMouse, which maps
 * the point from device pixels to units. For a key-down, TakeTypedChars runs first, since
 * SendKeyDown passes on the key and its characters together.
 */
#include "platform/win32/input.h"

#include "platform/drawing/scale.h"

namespace win32 {

TShiftState ShiftState() {
  TShiftState Shift;
  // GetKeyState sets the high bit of its signed result for a key held down, hence the test for a
  // negative value; it answers as of the last message taken from the queue.
  if (GetKeyState(VK_SHIFT) < 0) Shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) Shift.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) Shift.Include(ssAlt);
  if (GetKeyState(VK_LBUTTON) < 0) Shift.Include(ssLeft);
  if (GetKeyState(VK_RBUTTON) < 0) Shift.Include(ssRight);
  if (GetKeyState(VK_MBUTTON) < 0) Shift.Include(ssMiddle);
  return Shift;
}

// The halves are signed: 0xFFFF is -1, a point left of or above the client area, not 65535.
TPoint PointOf(LPARAM LParam) { return Point(static_cast<short>(LOWORD(LParam)), static_cast<short>(HIWORD(LParam))); }

TPoint TUnitMapping::ClientUnits(WinHWND Wnd, TPoint Device) const {
  POINT P{Device.X, Device.Y};
  if (Wnd != Window) MapWindowPoints(Wnd, Window, &P, 1);
  return draw::ToUnits(Point(P.x, P.y), Scale);
}

void SendMouse(const TPointerTarget& Target, inbound::MouseAction Action, TMouseButton Button, LPARAM LParam) {
  const TPoint Client = Target.Units.ClientUnits(Target.Wnd, PointOf(LParam));
  inbound::MouseInput Input;
  Input.Action = Action;
  Input.Button = Button;
  // With Client (30, 20) and Origin (10, 5) the control gets (20, 15), while Screen is worked out
  // from the form's (30, 20).
  Input.Client = Point(Client.X - Target.Origin.X, Client.Y - Target.Origin.Y);
  Input.Screen = Target.Units.ScreenUnits(Client);
  Input.Shift = ShiftState();
  // The signed millisecond count turns negative after about 25 days of uptime; unsigned, it keeps
  // rising.
  Input.Time = static_cast<std::uint32_t>(GetMessageTime());
  inbound::Mouse(Target.Handle, Input);
}

void SendButton(const TPointerTarget& Target, UINT Msg, LPARAM LParam) {
  using enum inbound::MouseAction;
  switch (Msg) {
    case WM_LBUTTONDOWN: return SendMouse(Target, Down, mbLeft, LParam);
    case WM_LBUTTONUP: return SendMouse(Target, Up, mbLeft, LParam);
    case WM_LBUTTONDBLCLK: return SendMouse(Target, DoubleClick, mbLeft, LParam);
    case WM_RBUTTONDOWN: return SendMouse(Target, Down, mbRight, LParam);
    case WM_RBUTTONUP: return SendMouse(Target, Up, mbRight, LParam);
    case WM_RBUTTONDBLCLK: return SendMouse(Target, DoubleClick, mbRight, LParam);
    case WM_MBUTTONDOWN: return SendMouse(Target, Down, mbMiddle, LParam);
    case WM_MBUTTONUP: return SendMouse(Target, Up, mbMiddle, LParam);
    case WM_MBUTTONDBLCLK: return SendMouse(Target, DoubleClick, mbMiddle, LParam);
    default: return;
  }
}

void SendMouseLeave(const TPointerTarget& Target) {
  // WM_MOUSELEAVE carries no position, so a point just outside the corner stands in.
  SendMouse(Target, inbound::MouseAction::Leave, mbLeft, MAKELPARAM(-1, -1));
}

bool TPointerTracking::Entered(WinHWND Wnd) {
  if (FTracking) return false;
  TRACKMOUSEEVENT Track{sizeof Track, TME_LEAVE, Wnd, 0};
  // If the request fails the flag stays false, so the next move reports an entry and asks again.
  FTracking = TrackMouseEvent(&Track) != FALSE;
  return true;
}

std::u16string TakeTypedChars(WinHWND Wnd, UINT KeyMessage) {
  std::u16string Chars;
  if (KeyMessage != WM_KEYDOWN) return Chars;
  MSG Next;
  // Only the key message at the head of the queue: a WM_CHAR behind a later
  // key belongs to that key.
  while (PeekMessageW(&Next, Wnd, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) && Next.message == WM_CHAR &&
         PeekMessageW(&Next, Wnd, WM_CHAR, WM_CHAR, PM_REMOVE))
    Chars += static_cast<char16_t>(Next.wParam);
  // Empty for a key that types nothing; a character outside the basic plane comes as two WM_CHAR,
  // kept in order.
  return Chars;
}

inbound::KeystrokeResult SendKeyDown(HWND Handle, WPARAM Key, const std::u16string& Chars) {
  return inbound::KeyPressed(Handle, static_cast<Word>(Key), Chars, ShiftState());
}

bool SendKeyUp(HWND Handle, WPARAM Key) { return inbound::KeyReleased(Handle, static_cast<Word>(Key), ShiftState()); }

}  // namespace win32
