#include "platform/win32/input.h"

namespace win32 {

TShiftState ShiftState() {
  TShiftState Shift;
  if (GetKeyState(VK_SHIFT) < 0) Shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) Shift.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) Shift.Include(ssAlt);
  if (GetKeyState(VK_LBUTTON) < 0) Shift.Include(ssLeft);
  if (GetKeyState(VK_RBUTTON) < 0) Shift.Include(ssRight);
  if (GetKeyState(VK_MBUTTON) < 0) Shift.Include(ssMiddle);
  return Shift;
}

TPoint PointOf(LPARAM LParam) { return Point(static_cast<short>(LOWORD(LParam)), static_cast<short>(HIWORD(LParam))); }

void SendMouse(WinHWND Wnd, HWND Handle, inbound::MouseAction Action, TMouseButton Button, LPARAM LParam) {
  inbound::MouseInput Input;
  Input.Action = Action;
  Input.Button = Button;
  Input.Client = PointOf(LParam);
  POINT Screen{Input.Client.X, Input.Client.Y};
  ClientToScreen(Wnd, &Screen);
  Input.Screen = Point(Screen.x, Screen.y);
  Input.Shift = ShiftState();
  Input.Time = static_cast<std::uint32_t>(GetMessageTime());
  inbound::Mouse(Handle, Input);
}

void SendButton(WinHWND Wnd, HWND Handle, UINT Msg, LPARAM LParam) {
  using enum inbound::MouseAction;
  switch (Msg) {
    case WM_LBUTTONDOWN: return SendMouse(Wnd, Handle, Down, mbLeft, LParam);
    case WM_LBUTTONUP: return SendMouse(Wnd, Handle, Up, mbLeft, LParam);
    case WM_LBUTTONDBLCLK: return SendMouse(Wnd, Handle, DoubleClick, mbLeft, LParam);
    case WM_RBUTTONDOWN: return SendMouse(Wnd, Handle, Down, mbRight, LParam);
    case WM_RBUTTONUP: return SendMouse(Wnd, Handle, Up, mbRight, LParam);
    case WM_RBUTTONDBLCLK: return SendMouse(Wnd, Handle, DoubleClick, mbRight, LParam);
    case WM_MBUTTONDOWN: return SendMouse(Wnd, Handle, Down, mbMiddle, LParam);
    case WM_MBUTTONUP: return SendMouse(Wnd, Handle, Up, mbMiddle, LParam);
    case WM_MBUTTONDBLCLK: return SendMouse(Wnd, Handle, DoubleClick, mbMiddle, LParam);
    default: return;
  }
}

void SendMouseLeave(WinHWND Wnd, HWND Handle) {
  SendMouse(Wnd, Handle, inbound::MouseAction::Leave, mbLeft, MAKELPARAM(-1, -1));
}

bool TPointerTracking::Entered(WinHWND Wnd) {
  if (FTracking) return false;
  TRACKMOUSEEVENT Track{sizeof Track, TME_LEAVE, Wnd, 0};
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
  return Chars;
}

inbound::KeystrokeResult SendKeyDown(HWND Handle, WPARAM Key, const std::u16string& Chars) {
  return inbound::KeyPressed(Handle, static_cast<Word>(Key), Chars, ShiftState());
}

bool SendKeyUp(HWND Handle, WPARAM Key) { return inbound::KeyReleased(Handle, static_cast<Word>(Key), ShiftState()); }

}  // namespace win32
