#include "platform/inbound/inbound.h"

#include <functional>

#include "platform/controls/controls.h"
#include "platform/forms/forms.h"

namespace inbound {

namespace {

// What the pointer looks like over the window, so that the backend is only
// told of changes.
struct TPointerState {
  backend::NativeWindow* Window = nullptr;
  TCursor Cursor = crDefault;
  TControl* TipControl = nullptr;
};
TPointerState Pointer;


// The first time the user works with a field, the web engine starts up in the
// background so that the first page does not wait for it.
void PrepareWebEngineOnce() {
  static bool Prepared = false;
  if (Prepared) return;
  Prepared = true;
  backend::Current().PrepareWebEngine();
}

std::uintptr_t KeysOf(TShiftState Shift) {
  std::uintptr_t Keys = 0;
  if (Shift.Contains(ssLeft)) Keys |= MK_LBUTTON;
  if (Shift.Contains(ssRight)) Keys |= MK_RBUTTON;
  if (Shift.Contains(ssMiddle)) Keys |= MK_MBUTTON;
  if (Shift.Contains(ssShift)) Keys |= MK_SHIFT;
  if (Shift.Contains(ssCtrl)) Keys |= MK_CONTROL;
  return Keys;
}

Cardinal MessageOf(const MouseInput& Input) {
  static constexpr Cardinal Down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr Cardinal Up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static constexpr Cardinal Double[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  switch (Input.Action) {
    case MouseAction::Down: return Down[Input.Button];
    case MouseAction::Up: return Up[Input.Button];
    case MouseAction::DoubleClick: return Double[Input.Button];
    default: return WM_MOUSEMOVE;
  }
}

bool IsPress(const MouseInput& Input) {
  return Input.Action == MouseAction::Down || Input.Action == MouseAction::DoubleClick;
}

TCursor SizingCursor(int HitCode) {
  switch (HitCode) {
    case HTLEFT:
    case HTRIGHT: return crSizeWE;
    case HTTOP:
    case HTBOTTOM: return crSizeNS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return crSizeNWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return crSizeNESW;
    default: return crDefault;
  }
}

bool IsSizingCode(int HitCode) { return HitCode >= HTLEFT && HitCode <= HTBOTTOMRIGHT; }

void ShowPointer(TCustomForm& Form, TCursor Cursor, TControl* TipControl) {
  backend::NativeWindow* Window = Form.NativeWindowObject();
  if (!Window) return;
  if (Pointer.Window != Window) {
    Pointer = TPointerState{};
    Pointer.Window = Window;
    Window->SetCursor(crDefault);
  }
  if (Pointer.Cursor != Cursor) {
    Pointer.Cursor = Cursor;
    Window->SetCursor(Cursor);
  }
  if (Pointer.TipControl != TipControl) {
    Pointer.TipControl = TipControl;
    bool Show = TipControl && TipControl->ShowHint() && !TipControl->Hint().empty();
    Window->SetToolTip(Show ? TipControl->Hint() : String());
  }
}

// Hands a mouse message to a control of Form, in the control's coordinates.
void Deliver(TCustomForm& Form, TControl& Control, const MouseInput& Input) {
  TPoint Origin = Control.ClientOrigin();
  TPoint FormOrigin = Form.ClientOrigin();
  int X = Input.Client.X - (Origin.X - FormOrigin.X);
  int Y = Input.Client.Y - (Origin.Y - FormOrigin.Y);
  Control.Perform(MessageOf(Input), KeysOf(Input.Shift), MakeLParam(X, Y));
}

void FormMouse(TCustomForm& Form, const MouseInput& Input) {
  if (Input.Action == MouseAction::Leave) {
    // Windowed controls hear of the pointer leaving them from their own widgets.
    TControl* Current = GetMouseControl();
    if (Current == &Form || (Current && GetParentForm(Current) == &Form && !dynamic_cast<TWinControl*>(Current)))
      SetMouseControl(nullptr);
    ShowPointer(Form, crDefault, nullptr);
    return;
  }
  TControl* Under = Form.ControlAtPos(Input.Client, false);
  TControl* Target = Under ? Under : static_cast<TControl*>(&Form);
  SetMouseControl(Target);

  TControl* Capture = GetCaptureControl();
  if (Capture && GetParentForm(Capture) == &Form) {
    Deliver(Form, *Capture, Input);
    return;
  }
  TPoint Screen = Form.ClientToScreen(Input.Client);
  int Hit = static_cast<int>(Form.Perform(WM_NCHITTEST, 0, MakeLParam(Screen.X, Screen.Y)));
  backend::NativeWindow* Window = Form.NativeWindowObject();
  if (Hit == HTCLIENT) {
    ShowPointer(Form, Target->Cursor(), Target);
    Deliver(Form, *Target, Input);
  } else if (Hit == HTCAPTION) {
    ShowPointer(Form, crDefault, Target);
    if (Window && IsPress(Input) && Input.Button == mbLeft)
      Window->BeginMoveDrag(1, Input.Screen, Input.Time);
  } else if (IsSizingCode(Hit)) {
    ShowPointer(Form, SizingCursor(Hit), nullptr);
    if (Window && IsPress(Input) && Input.Button == mbLeft)
      Window->BeginResizeDrag(Hit, 1, Input.Screen, Input.Time);
  }
}

void WindowedMouse(TWinControl& Control, const MouseInput& Input) {
  switch (Input.Action) {
    case MouseAction::Enter: SetMouseControl(&Control); return;
    case MouseAction::Leave:
      if (GetMouseControl() == &Control) SetMouseControl(nullptr);
      return;
    default: break;
  }
  if (IsPress(Input)) PrepareWebEngineOnce();
  Control.Perform(MessageOf(Input), KeysOf(Input.Shift), MakeLParam(Input.Client.X, Input.Client.Y));
}

TCustomForm* FormOf(HWND Target) {
  return Target && Target->Control ? dynamic_cast<TCustomForm*>(Target->Control) : nullptr;
}

}  // namespace

void Mouse(HWND Target, const MouseInput& Input) {
  if (!Target || !Target->Control) return;
  RunGuarded([&] {
    if (TCustomForm* Form = FormOf(Target))
      FormMouse(*Form, Input);
    else
      WindowedMouse(*Target->Control, Input);
  });
}

bool Key(HWND Target, const KeyInput& Input) {
  if (!Target || !Target->Control) return false;
  bool Consumed = true;  // a key whose handler failed is not acted on
  RunGuarded([&] {
    TWinControl& Control = *Target->Control;
    PrepareWebEngineOnce();
    switch (Input.Action) {
      case KeyAction::Down:
        Consumed = Control.Perform(WM_KEYDOWN, Input.Key, Input.Shift.Bits()) != 0;
        // Tab moves the focus in the form's tab order once the control's own
        // key handling has let it through.
        if (!Consumed && Input.Key == VK_TAB && !Input.Shift.Contains(ssCtrl) && !Input.Shift.Contains(ssAlt)) {
          if (TCustomForm* Form = GetParentForm(&Control); Form && Form != &Control) {
            Form->SelectNext(&Control, !Input.Shift.Contains(ssShift));
            Consumed = true;
          }
        }
        break;
      case KeyAction::Up:
        Consumed = Control.Perform(WM_KEYUP, Input.Key, Input.Shift.Bits()) != 0;
        break;
      case KeyAction::Press: Consumed = Control.Perform(WM_CHAR, Input.Char, 0) != 0; break;
    }
  });
  return Consumed;
}

void Focus(HWND Target, bool Gained) {
  if (!Target || !Target->Control || !Gained) return;
  RunGuarded([&] {
    TWinControl& Control = *Target->Control;
    if (TCustomForm* Form = GetParentForm(&Control); Form && Form != &Control) Form->SetFocusedControl(&Control);
  });
}

void Expose(HWND Target, HDC DC, const TRect& Damage) {
  if (!Target || !Target->Control || !DC) return;
  RunGuarded([&] {
    if (TCustomForm* Form = FormOf(Target))
      Form->PaintControls(DC, Damage);
    else
      Target->Control->Perform(WM_NCPAINT, 1, 0);
  });
}

void Configure(HWND Target, const TRect& ScreenBounds) {
  if (TCustomForm* Form = FormOf(Target)) RunGuarded([&] { Form->NativeConfigure(ScreenBounds); });
}

void WindowState(HWND Target, TWindowState State) {
  if (TCustomForm* Form = FormOf(Target)) RunGuarded([&] { Form->NativeWindowState(State); });
}

void WindowActive(HWND Target, bool Active) {
  if (TCustomForm* Form = FormOf(Target)) RunGuarded([&] { Form->NativeActive(Active); });
}

void CloseRequest(HWND Target) {
  if (TCustomForm* Form = FormOf(Target)) RunGuarded([&] { Form->Perform(WM_SYSCOMMAND, SC_CLOSE, 0); });
}

void SystemCommand(HWND Target, Cardinal Command) {
  if (TCustomForm* Form = FormOf(Target)) RunGuarded([&] { Form->Perform(WM_SYSCOMMAND, Command, 0); });
}

int HitTest(HWND Target, TPoint Screen) {
  int Hit = HTCLIENT;
  if (TCustomForm* Form = FormOf(Target))
    RunGuarded([&] {
      const int Answer = static_cast<int>(Form->Perform(WM_NCHITTEST, 0, MakeLParam(Screen.X, Screen.Y)));
      if (Answer == HTCAPTION || IsSizingCode(Answer)) Hit = Answer;
    });
  return Hit;
}

void TextChanged(HWND Target) {
  if (!Target || !Target->Control) return;
  RunGuarded([&] { Target->Control->Perform(CM_TEXTCHANGED, 0, 0); });
}

}  // namespace inbound
