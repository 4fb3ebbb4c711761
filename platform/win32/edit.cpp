#include "platform/win32/edit.h"

#include <algorithm>
#include <string>

#include "platform/drawing/scale.h"
#include "platform/gdi/context.h"
#include "platform/win32/window.h"

namespace win32 {

namespace {

// The EDIT class's own window procedure, which every EDIT starts with; an
// edit's messages end there once the handlers have had them.
WNDPROC EditClassProcedure = nullptr;

LRESULT CallEdit(WinHWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return CallWindowProcW(EditClassProcedure, Wnd, Msg, WParam, LParam);
}

// Characters a single-line EDIT has no use for and would only beep at; the
// handlers have heard of them by then.
bool IsBeepingChar(WPARAM Char) { return Char == u'\t' || Char == u'\r' || Char == u'\n' || Char == 0x1B; }

bool IsAllDigits(const std::wstring& Text) {
  return std::all_of(Text.begin(), Text.end(), [](wchar_t C) { return C >= L'0' && C <= L'9'; });
}

WinHWND NewEditWindow(TWin32Window& Parent) {
  WinHWND Wnd = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_CLIPSIBLINGS | ES_AUTOHSCROLL | ES_LEFT, 0, 0, 0, 0,
                                Parent.Native(), nullptr, Instance(), nullptr);
  if (!Wnd) throw Exception(u"Cannot create an edit control");
  return Wnd;
}

}  // namespace

TWin32Edit::TWin32Edit(TWin32Window& Parent, HWND Handle, const TFontData& Font)
    : FHandle(Handle), FWnd(NewEditWindow(Parent)), FPlace(Parent, FWnd, Handle) {
  // The window procedure is replaced, and the edit found from the window's
  // user data: the common controls' subclassing finds its chain in a window
  // property on every message, which under Wine is a round trip to the
  // window server each time, and an edit hears hundreds of messages before
  // the form is first shown.
  SetWindowLongPtrW(FWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  const auto Class =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(FWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
  if (!EditClassProcedure) EditClassProcedure = Class;
  // At another scale the text and the frame are drawn at other sizes.
  FPlace.OnScaleChanged = [this] {
    FFontShown = nullptr;
    SetFont(FFont);
  };
  SetFont(Font);
  SetColor(FColor);
}

// The window goes with the placement; until then its messages go to the
// EDIT alone.
TWin32Edit::~TWin32Edit() {
  SetWindowLongPtrW(FWnd, GWLP_USERDATA, 0);
  if (FBrush) DeleteObject(FBrush);
  if (FCaretShape) DeleteObject(FCaretShape);
}

void TWin32Edit::SetBounds(const TRect& ParentBounds) {
  // The same bounds are the same pixels: nothing moves, and the text keeps
  // its scroll offset.
  if (ParentBounds == FPlace.Bounds()) return;
  RECT Old, New;
  GetWindowRect(FWnd, &Old);
  FPlace.SetBounds(ParentBounds);
  GetWindowRect(FWnd, &New);
  const bool SameWidth = Old.right - Old.left == New.right - New.left;
  const bool SameHeight = Old.bottom - Old.top == New.bottom - New.top;
  // The text area lies within the frame wherever the window's pixels fall.
  // A new size has Windows work it out again; a move alone does not.
  if (SameWidth && SameHeight) RecalculateFrame();
  if (SameWidth) return;
  // The EDIT keeps the scroll offset it worked out at the old width (text
  // given while the control had no size at all sits out of sight), so the
  // text is scrolled into view again from its start.
  const backend::TSelection Selection = GetSelection();
  SendMessageW(FWnd, EM_SETSEL, 0, 0);
  SendMessageW(FWnd, EM_SCROLLCARET, 0, 0);
  SetSelection(Selection);
  SendMessageW(FWnd, EM_SCROLLCARET, 0, 0);
}

void TWin32Edit::SetFrameInsets(const TRect& Insets) {
  if (Insets == FInsets) return;
  FInsets = Insets;
  RecalculateFrame();
}

// Has Windows work the text area out again (WM_NCCALCSIZE, CalcClient).
// An edit that has no size yet has none to work out: its first size brings
// it, with the insets and the font it has by then.
void TWin32Edit::RecalculateFrame() {
  if (FPlace.Bounds().IsEmpty()) return;
  SetWindowPos(FWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

String TWin32Edit::GetText() const {
  const int Length = GetWindowTextLengthW(FWnd);
  std::wstring Text(static_cast<size_t>(Length) + 1, L'\0');
  const int Copied = GetWindowTextW(FWnd, Text.data(), Length + 1);
  return String(reinterpret_cast<const char16_t*>(Text.data()), static_cast<size_t>(std::max(Copied, 0)));
}

void TWin32Edit::SetText(const String& Text) {
  // Text set by the program is not the user's edit, and is not filtered.
  FSettingText = true;
  SetWindowTextW(FWnd, Wide(Text));
  FSettingText = false;
}

backend::TSelection TWin32Edit::GetSelection() const {
  DWORD Start = 0, End = 0;
  SendMessageW(FWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
  return backend::TSelection{static_cast<int>(Start), static_cast<int>(End) - static_cast<int>(Start)};
}

void TWin32Edit::SetSelection(backend::TSelection Selection) {
  const int Start = std::max(0, Selection.Start);
  SendMessageW(FWnd, EM_SETSEL, static_cast<WPARAM>(Start),
               static_cast<LPARAM>(std::max(Start, Start + Selection.Length)));
}

void TWin32Edit::SetFont(const TFontData& Font) {
  FFont = Font;
  const double Scale = FPlace.Parent().Scale();
  // Another colour alone (the tip's grey, then the text's colour) is only
  // drawn again; another face or size goes to the EDIT, which resets its
  // margins with it, and to the frame, since the text area is centred on
  // the line height.
  const HFONT Shown = draw::GdiFont(Font, Scale);
  if (Shown != FFontShown) {
    FFontShown = Shown;
    SendMessageW(FWnd, WM_SETFONT, reinterpret_cast<WPARAM>(Shown), FALSE);
    const WORD Margin = static_cast<WORD>(draw::ToDevice(1, Scale));
    SendMessageW(FWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(Margin, Margin));
    RecalculateFrame();
  }
  InvalidateRect(FWnd, nullptr, TRUE);
  if (HasFocus()) ColourCaret();
}

// The caret takes the text's colour, as in the other backends: grey over
// the tip, the text colour over text. Windows draws a caret by inverting
// the pixels under its bitmap, so the bitmap holds the text colour
// inverted against the field's colour.
void TWin32Edit::ColourCaret() {
  POINT Place{0, 0};
  GetCaretPos(&Place);
  const int Height = LineHeight();
  const TColor Text = ColorToRGB(FFont.Color);
  const TColor Back = ColorToRGB(FColor);
  const COLORREF Inverted =
      RGB(GetRValue(Text) ^ GetRValue(Back), GetGValue(Text) ^ GetGValue(Back), GetBValue(Text) ^ GetBValue(Back));
  WinHDC Screen = ::GetDC(nullptr);
  HBITMAP Shape = CreateCompatibleBitmap(Screen, 1, Height);
  WinHDC Paint = CreateCompatibleDC(Screen);
  ::ReleaseDC(nullptr, Screen);
  if (!Shape || !Paint) {
    if (Shape) DeleteObject(Shape);
    if (Paint) DeleteDC(Paint);
    return;
  }
  HGDIOBJ Old = SelectObject(Paint, Shape);
  HBRUSH Brush = CreateSolidBrush(Inverted);
  RECT All{0, 0, 1, Height};
  ::FillRect(Paint, &All, Brush);
  DeleteObject(Brush);
  SelectObject(Paint, Old);
  DeleteDC(Paint);
  if (FCaretShape) DeleteObject(FCaretShape);
  FCaretShape = Shape;
  CreateCaret(FWnd, FCaretShape, 1, Height);
  SetCaretPos(Place.x, Place.y);
  ShowCaret(FWnd);
}

void TWin32Edit::SetPasswordChar(char16_t PasswordChar) {
  if (PasswordChar == FPasswordChar) return;
  FPasswordChar = PasswordChar;
  SendMessageW(FWnd, EM_SETPASSWORDCHAR, PasswordChar, 0);
  InvalidateRect(FWnd, nullptr, TRUE);
}

void TWin32Edit::SetNumberOnly(bool NumberOnly) {
  FNumberOnly = NumberOnly;
  LONG_PTR Style = GetWindowLongPtrW(FWnd, GWL_STYLE);
  Style = NumberOnly ? (Style | ES_NUMBER) : (Style & ~static_cast<LONG_PTR>(ES_NUMBER));
  SetWindowLongPtrW(FWnd, GWL_STYLE, Style);
}

void TWin32Edit::SetReadOnly(bool ReadOnly) { SendMessageW(FWnd, EM_SETREADONLY, ReadOnly, 0); }

void TWin32Edit::SetMaxLength(int MaxLength) {
  SendMessageW(FWnd, EM_SETLIMITTEXT, static_cast<WPARAM>(std::max(MaxLength, 0)), 0);
}

void TWin32Edit::SetColor(TColor Color) {
  if (FBrush && Color == FColor) return;
  FColor = Color;
  if (FBrush) DeleteObject(FBrush);
  const TColor C = ColorToRGB(Color);
  FBrush = CreateSolidBrush(RGB(GetRValue(C), GetGValue(C), GetBValue(C)));
  RedrawWindow(FWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void TWin32Edit::Focus() { SetFocus(FWnd); }

bool TWin32Edit::HasFocus() const { return GetFocus() == FWnd; }

HDC TWin32Edit::GetWindowDC() {
  if (FFrameDC) return FFrameDC;
  // Outside a paint there is nothing to draw on: what is drawn is discarded,
  // and the frame paints itself again shortly.
  InvalidateFrame();
  return draw::CreateMeasureContext();
}

void TWin32Edit::ReleaseDC(HDC DC) {
  if (DC != FFrameDC) draw::FreeContext(DC);
}

void TWin32Edit::InvalidateFrame() { RedrawWindow(FWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); }

HBRUSH TWin32Edit::ControlColor(WinHDC Dc) {
  const TColor Text = ColorToRGB(FFont.Color);
  const TColor Back = ColorToRGB(FColor);
  SetTextColor(Dc, RGB(GetRValue(Text), GetGValue(Text), GetBValue(Text)));
  SetBkColor(Dc, RGB(GetRValue(Back), GetGValue(Back), GetBValue(Back)));
  return FBrush;
}

void TWin32Edit::Changed() {
  if (!FSettingText) inbound::TextChanged(FHandle);
}

int TWin32Edit::LineHeight() const {
  return draw::TextExtent(draw::ScaledFont(FFont, FPlace.Parent().Scale()), String()).cy;
}

// The frame takes the insets, mapped to pixels as the form's layout is, so
// that the text area meets the frame the class layer paints; what room is
// left over the line height goes above the text, so that a single line sits
// in the middle of the field as it does in the other backends.
void TWin32Edit::CalcClient(RECT& R) const {
  const TRect& B = FPlace.Bounds();
  const double Scale = FPlace.Parent().Scale();
  const TPoint Corner = draw::ToDevice(Point(B.Left, B.Top), Scale);
  const TRect Inside = OffsetRect(
      draw::ToDevice(
          Rect(B.Left + FInsets.Left, B.Top + FInsets.Top, B.Right - FInsets.Right, B.Bottom - FInsets.Bottom), Scale),
      -Corner.X, -Corner.Y);
  const int Width = R.right - R.left;
  const int Height = R.bottom - R.top;
  R.right = R.left + std::min(Width, Inside.Right);
  R.bottom = R.top + std::min(Height, Inside.Bottom);
  R.left += std::max(0, Inside.Left);
  R.top += std::max(0, Inside.Top);
  const int Line = LineHeight();
  const int Spare = (R.bottom - R.top) - Line;
  if (Spare > 1) R.top += Spare / 2;
  R.right = std::max(R.right, R.left);
  R.bottom = std::max(R.bottom, R.top);
}

void TWin32Edit::PaintFrame() {
  RECT Window;
  GetWindowRect(FWnd, &Window);
  const int Width = Window.right - Window.left;
  const int Height = Window.bottom - Window.top;
  if (Width <= 0 || Height <= 0) return;
  RECT Client{0, 0, Width, Height};
  CalcClient(Client);
  // Painted in units, with the pixels of the form's own surface.
  const TRect& Units = FPlace.Bounds();
  const draw::TContextHolder Surface(
      draw::CreateSurfaceContext(Width, Height, FPlace.Parent().Scale(), Point(Units.Left, Units.Top)));
  const TRect Area = Rect(0, 0, Units.Width(), Units.Height());
  draw::FillRect(Surface.get(), Area, FColor);
  const std::weak_ptr<const bool> Alive = FLifetime.Watch();
  FFrameDC = Surface.get();
  inbound::Expose(FHandle, Surface.get(), Area);
  if (Alive.expired()) return;
  FFrameDC = nullptr;
  WinHDC Target = ::GetWindowDC(FWnd);
  ExcludeClipRect(Target, Client.left, Client.top, Client.right, Client.bottom);
  draw::CopyToWindow(Surface.get(), Target, Rect(0, 0, Width, Height));
  ::ReleaseDC(FWnd, Target);
}

// The keystroke rule: the handlers hear the key and the characters it types
// first, then the EDIT acts on what they left to it, the key before its
// characters as Windows orders them.
void TWin32Edit::KeyPressed(UINT Msg, WPARAM Key, LPARAM LParam) {
  const std::u16string Chars = TakeTypedChars(FWnd, Msg);
  const std::weak_ptr<const bool> Alive = FLifetime.Watch();
  const WinHWND Wnd = FWnd;
  FImeKeyPending = Key == VK_PROCESSKEY;
  FCommitHeard = false;
  const inbound::KeystrokeResult Result = SendKeyDown(FHandle, Key, Chars);
  if (Alive.expired()) return;
  if (!Result.KeyConsumed) CallEdit(Wnd, Msg, Key, LParam);
  if (Result.CharsConsumed) return;
  for (char16_t Char : Chars) {
    if (Alive.expired()) return;
    if (!IsBeepingChar(Char)) CallEdit(Wnd, WM_CHAR, Char, LParam);
  }
}

// A digits-only field takes no pasted text with anything else in it, as it
// takes no such typed character.
bool TWin32Edit::PasteAllowed() const {
  if (!FNumberOnly || !OpenClipboard(FWnd)) return true;
  bool Allowed = true;
  if (HANDLE Data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* Text = static_cast<const wchar_t*>(GlobalLock(Data))) {
      Allowed = IsAllDigits(Text);
      GlobalUnlock(Data);
    }
  }
  CloseClipboard();
  return Allowed;
}

LRESULT CALLBACK TWin32Edit::Procedure(WinHWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* Self = reinterpret_cast<TWin32Edit*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
  if (!Self) return CallEdit(Wnd, Msg, WParam, LParam);
  LRESULT Result = 0;
  bool Handled = false;
  backend::RunCallback("edit message", [&] {
    Result = Self->Handle(Msg, WParam, LParam);
    Handled = true;
  });
  return Handled ? Result : CallEdit(Wnd, Msg, WParam, LParam);
}

LRESULT TWin32Edit::Handle(UINT Msg, WPARAM WParam, LPARAM LParam) {
  const std::weak_ptr<const bool> Alive = FLifetime.Watch();
  const WinHWND Wnd = FWnd;
  auto Native = [&] { return CallEdit(Wnd, Msg, WParam, LParam); };
  switch (Msg) {
    case ReflectedMessage + WM_CTLCOLOREDIT:
    case ReflectedMessage + WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(ControlColor(reinterpret_cast<WinHDC>(WParam)));
    case ReflectedMessage + WM_COMMAND:
      if (HIWORD(WParam) == EN_CHANGE) Changed();
      return 0;
    case WM_NCCALCSIZE: {
      RECT& R = WParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(LParam)->rgrc[0] : *reinterpret_cast<RECT*>(LParam);
      CalcClient(R);
      return 0;
    }
    case WM_NCPAINT: PaintFrame(); return 0;
    case WM_GETOBJECT:
      if (const LRESULT Answer = FPlace.AnswerObjectRequest(WParam, LParam)) return Answer;
      return Native();
    case WM_NCHITTEST: {
      // The frame belongs to the field: pointer and clicks there are the field's.
      const LRESULT Hit = Native();
      return Hit == HTNOWHERE || Hit == HTBORDER ? HTCLIENT : Hit;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: KeyPressed(Msg, WParam, LParam); return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      FImeKeyPending = false;
      if (SendKeyUp(FHandle, WParam)) return 0;
      return Alive.expired() ? 0 : Native();
    case WM_CHAR:
      // A character without a key before it (see TakeTypedChars): an input
      // method's result or text another program sends, which comes to the
      // control as pasted text does.
      if (IsBeepingChar(WParam)) return 0;
      if (!FCommitHeard) {
        inbound::Paste(FHandle);
        if (Alive.expired()) return 0;
      }
      return Native();
    case WM_IME_STARTCOMPOSITION:
      // The control hears of a composition as it starts, as of a key the
      // input method took, so that a showing tip goes before the composition
      // shows. An input method that took the key that starts it has had the
      // key reported as VK_PROCESSKEY already.
      if (!FImeKeyPending) {
        SendKeyDown(FHandle, VK_PROCESSKEY, std::u16string());
        if (Alive.expired()) return 0;
      }
      FImeKeyPending = false;
      return Native();
    case WM_IME_COMPOSITION:
      // The composed text goes into the field (here or as characters after
      // it) by another way than a typed key.
      if (LParam & GCS_RESULTSTR) {
        FCommitHeard = true;
        inbound::Paste(FHandle);
        if (Alive.expired()) return 0;
      }
      return Native();
    case WM_PASTE:
      inbound::Paste(FHandle);
      if (Alive.expired()) return 0;
      return PasteAllowed() ? Native() : 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const LRESULT R = Native();
      if (Msg == WM_SETFOCUS) ColourCaret();
      inbound::Focus(FHandle, Msg == WM_SETFOCUS);
      return R;
    }
    case WM_MOUSEMOVE: {
      const LRESULT R = Native();
      if (FPointer.Entered(Wnd)) {
        SendMouse(FPlace.Pointer(FHandle), inbound::MouseAction::Enter, mbLeft, LParam);
        if (Alive.expired()) return R;
      }
      SendMouse(FPlace.Pointer(FHandle), inbound::MouseAction::Move, mbLeft, LParam);
      return R;
    }
    case WM_MOUSELEAVE: {
      const LRESULT R = Native();
      FPointer.Left();
      SendMouseLeave(FPlace.Pointer(FHandle));
      return R;
    }
    // The EDIT acts first (focus, caret, selection), as a native edit does
    // before its owner hears of the press.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      const LRESULT R = Native();
      if (Alive.expired()) return R;
      SendButton(FPlace.Pointer(FHandle), Msg, LParam);
      return R;
    }
    default: return Native();
  }
}

}  // namespace win32
