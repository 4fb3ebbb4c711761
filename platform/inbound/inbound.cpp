/*
 * Turns native events into messages and calls on the control behind a handle. Each entry point
 * first checks the handle, then runs the class layer's code under RunGuarded, so a failing handler
 * leaves the default result standing. Mouse input on a form is routed to the control that has the
 * capture or lies under the pointer, or starts a window drag; a windowed control gets its own
 * input directly. The cursor and hint last shown are kept in one shared record, and a keystroke
 * watches whether its control outlives the handlers.
 */
#include "platform/inbound/inbound.h"

#include <functional>

#include "platform/base/eventguard.h"
#include "platform/controls/capture.h"
#include "platform/controls/controls.h"
#include "platform/controls/webbrowser.h"
#include "platform/forms/forms.h"
#include "platform/forms/hittest.h"

namespace inbound {

namespace {

// What the pointer looks like over the window, so that the backend is only
// told of changes.
struct TPointerState {
  backend::NativeWindow* Window = nullptr;
  TCursor Cursor = crDefault;
  TControl* TipControl = nullptr;
};
// One record serves all windows and describes the one last shown a pointer. Its window and control
// are only compared, never followed.
TPointerState Pointer;

// Watches a control through a key's handlers, any of which may free it.
class TLifeWatch : public TComponent {
 public:
  // Asks the watched component to announce its own destruction, which arrives in Notification
  // below.
  explicit TLifeWatch(TComponent* Watched) : TComponent(nullptr), FWatched(Watched) {
    FWatched->FreeNotification(this);
  }
  ~TLifeWatch() override {
    // Withdraws the request only while the component lives; after opRemove there is nothing left
    // to call.
    if (FWatched) FWatched->RemoveFreeNotification(this);
  }
  bool Alive() const { return FWatched != nullptr; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FWatched) FWatched = nullptr;
  }

 private:
  TComponent* FWatched;
};

std::uintptr_t KeysOf(TShiftState Shift) {
  std::uintptr_t Keys = 0;
  if (Shift.Contains(ssLeft)) Keys |= MK_LBUTTON;
  if (Shift.Contains(ssRight)) Keys |= MK_RBUTTON;
  if (Shift.Contains(ssMiddle)) Keys |= MK_MBUTTON;
  if (Shift.Contains(ssShift)) Keys |= MK_SHIFT;
  if (Shift.Contains(ssCtrl)) Keys |= MK_CONTROL;
  return Keys;
}

// The tables are indexed by the button, so their order must stay that of TMouseButton: left,
// right, middle. Whatever is no press or release becomes WM_MOUSEMOVE, which includes an Enter on
// a form.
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

void ShowPointer(TCustomForm& Form, TCursor Cursor, TControl* TipControl) {
  backend::NativeWindow* Window = Form.NativeWindowObject();
  if (!Window) return;
  if (Pointer.Window != Window) {
    // A newly entered window may still show an older cursor, so it is set to the default that the
    // fresh record claims. From then on only differences are sent.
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
    // A control without a usable hint sends an empty text, which takes the previous control's tip
    // away.
    bool Show = TipControl && TipControl->ShowHint() && !TipControl->Hint().empty();
    Window->SetToolTip(Show ? TipControl->Hint() : String());
  }
}

// Hands a mouse message to a control of Form, in the control's coordinates.
void Deliver(TCustomForm& Form, TControl& Control, const MouseInput& Input) {
  // Subtracting the two client origins also works for nested controls. With the form's at 100,100
  // and the control's at 130,150, the form point 40,60 becomes 10,10 in the control.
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
    // Clears the mouse control only if it is this form or a control the form draws itself; one in
    // another form stays.
    if (Current == &Form || (Current && GetParentForm(Current) == &Form && !dynamic_cast<TWinControl*>(Current)))
      SetMouseControl(nullptr);
    ShowPointer(Form, crDefault, nullptr);
    return;
  }
  TControl* Under = Form.ControlAtPos(Input.Client, false);
  TControl* Target = Under ? Under : static_cast<TControl*>(&Form);
  // Set before any message goes out and even during a capture, so the control under the pointer is
  // known whichever control receives the input.
  SetMouseControl(Target);

  TControl* Capture = GetCaptureControl();
  // A capturing control of this form gets the input wherever the pointer is, without a hit test or
  // a new cursor, so a drag may leave the control's area. A capture held in another form does not
  // count here.
  if (Capture && GetParentForm(Capture) == &Form) {
    Deliver(Form, *Capture, Input);
    return;
  }
  TPoint Screen = Form.ClientToScreen(Input.Client);
  // The form itself says what the point means, and WM_NCHITTEST carries screen coordinates, hence
  // the conversion.
  const int Hit = static_cast<int>(Form.Perform(WM_NCHITTEST, 0, MakeLParam(Screen.X, Screen.Y)));
  const THitMeaning Meaning = MeaningOfHitCode(Hit);
  if (Meaning.Area == THitArea::Nowhere) return;
  // Over the client area the control chooses the cursor; over a border or caption the hit code
  // does.
  const TCursor Cursor = Meaning.Area == THitArea::Client ? Target->Cursor() : Meaning.Cursor;
  ShowPointer(Form, Cursor, Meaning.ShowsHint ? Target : nullptr);
  // Outside the client area no control gets the input: a left press, double click included, starts
  // the move or resize the hit code stands for, and other events end here.
  if (Meaning.Area == THitArea::Client)
    Deliver(Form, *Target, Input);
  else if (IsPress(Input) && Input.Button == mbLeft)
    Form.DragByHitCode(Hit, Input.Screen, Input.Time);
}

void WindowedMouse(TWinControl& Control, const MouseInput& Input) {
  switch (Input.Action) {
    case MouseAction::Enter: SetMouseControl(&Control); return;
    case MouseAction::Leave:
      // The next control's Enter may arrive before this Leave; the check keeps the late Leave from
      // clearing the new control.
      if (GetMouseControl() == &Control) SetMouseControl(nullptr);
      return;
    default: break;
  }
  Control.Perform(MessageOf(Input), KeysOf(Input.Shift), MakeLParam(Input.Client.X, Input.Client.Y));
}

// Tab and Shift+Tab: the form's tab order from Control, or for the form
// itself from its active control.
void SelectNextFrom(TWinControl& Control, bool Forward) {
  TCustomForm* Form = GetParentForm(&Control);
  if (!Form) return;
  // A form is not a stop in its own tab order, so the search starts at its active control instead.
  Form->SelectNext(Form == &Control ? Form->ActiveControl() : &Control, Forward);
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

KeystrokeResult KeyPressed(HWND Target, Word Key, const std::u16string& Chars, TShiftState Shift) {
  KeystrokeResult Result;
  if (!Target || !Target->Control) return Result;
  TWinControl& Control = *Target->Control;
  // Must exist before the first handler runs, as it is the only way to tell later whether Control
  // may still be used.
  const TLifeWatch Watch(&Control);
  // A key whose handler failed is not acted on.
  Result.KeyConsumed = true;
  RunGuarded([&] { Result.KeyConsumed = Control.Perform(WM_KEYDOWN, Key, Shift.Bits()) != 0; });
  for (char16_t Char : Chars) {
    if (!Watch.Alive()) break;
    // Starts as true so that a handler that throws counts as having consumed its character.
    bool Consumed = true;
    RunGuarded([&] { Consumed = Control.Perform(WM_CHAR, Char, 0) != 0; });
    // One answer covers the whole text: if the handlers take the first of two characters but not
    // the second, both are still delivered and CharsConsumed is true.
    Result.CharsConsumed = Result.CharsConsumed || Consumed;
  }
  // The control is gone, so the widget is told to do nothing more, and the Tab step below, which
  // uses Control, is skipped.
  if (!Watch.Alive()) return KeystrokeResult{true, true};
  // Tab with Ctrl or Alt is left unconsumed for the native side.
  if (!Result.KeyConsumed && Key == VK_TAB && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
    RunGuarded([&] { SelectNextFrom(Control, !Shift.Contains(ssShift)); });
    Result.KeyConsumed = true;
  }
  return Result;
}

bool KeyReleased(HWND Target, Word Key, TShiftState Shift) {
  if (!Target || !Target->Control) return false;
  // A failing key-up handler counts as having consumed the key, as in KeyPressed; a handle without
  // a control gives false.
  bool Consumed = true;
  RunGuarded([&] { Consumed = Target->Control->Perform(WM_KEYUP, Key, Shift.Bits()) != 0; });
  return Consumed;
}

void FocusNext(HWND Target, bool Forward) {
  if (!Target || !Target->Control) return;
  RunGuarded([&] { SelectNextFrom(*Target->Control, Forward); });
}

void Focus(HWND Target, bool Gained) {
  // A loss needs no action: the form's focused control is replaced when the next one gains the
  // focus.
  if (!Target || !Target->Control || !Gained) return;
  RunGuarded([&] {
    TWinControl& Control = *Target->Control;
    // A form that gains the focus itself is not recorded as its own focused control.
    if (TCustomForm* Form = GetParentForm(&Control); Form && Form != &Control) Form->SetFocusedControl(&Control);
  });
}

void Expose(HWND Target, HDC DC, const TRect& Damage) {
  if (!Target || !Target->Control || !DC) return;
  // A form paints the damaged area. Another control gets WM_NCPAINT, where 1 stands for the whole
  // frame and not for a region handle.
  RunGuarded([&] {
    if (TCustomForm* Form = FormOf(Target))
      Form->PaintWindow(DC, Damage);
    else
      Target->Control->Perform(WM_NCPAINT, 1, 0);
  });
}

void Configure(HWND Target, const TRect& ScreenBounds) {
  // A handle that is no form's is ignored, here and in the other window events below.
  if (TCustomForm* Form = FormOf(Target)) RunGuarded([&] { Form->NativeConfigure(ScreenBounds); });
}

void WindowState(HWND Target, TWindowState State) {
  if (TCustomForm* Form = FormOf(Target)) RunGuarded([&] { Form->NativeWindowState(State); });
}

void WindowActive(HWND Target, bool Active) {
  if (TCustomForm* Form = FormOf(Target)) RunGuarded([&] { Form->NativeActive(Active); });
}

void CloseRequest(HWND Target) {
  // Sent as a system command, so the form handles it on the same path as a close from
  // SystemCommand.
  if (TCustomForm* Form = FormOf(Target)) RunGuarded([&] { Form->Perform(WM_SYSCOMMAND, SC_CLOSE, 0); });
}

void SystemCommand(HWND Target, Cardinal Command) {
  if (TCustomForm* Form = FormOf(Target)) RunGuarded([&] { Form->Perform(WM_SYSCOMMAND, Command, 0); });
}

int HitTest(HWND Target, TPoint Screen) {
  // Stays the answer when the handle is no form's, when the handler throws, and for any code that
  // is neither caption nor sizing, so the system starts no drag there.
  int Hit = HTCLIENT;
  if (TCustomForm* Form = FormOf(Target))
    RunGuarded([&] {
      const int Answer = static_cast<int>(Form->Perform(WM_NCHITTEST, 0, MakeLParam(Screen.X, Screen.Y)));
      const THitArea Area = MeaningOfHitCode(Answer).Area;
      if (Area == THitArea::Caption || Area == THitArea::Sizing) Hit = Answer;
    });
  return Hit;
}

void TextChanged(HWND Target) {
  if (!Target || !Target->Control) return;
  RunGuarded([&] { Target->Control->Perform(CM_TEXTCHANGED, 0, 0); });
}

void PageLoad(HWND Target, TPageLoadEvent Event, double Progress) {
  if (!Target) return;
  // The cast of a null Control gives null, so a handle without a control needs no check of its
  // own.
  if (auto* Browser = dynamic_cast<TWebBrowser*>(Target->Control))
    RunGuarded([&] { Browser->NativePageLoad(Event, Progress); });
}

void Paste(HWND Target) {
  if (!Target || !Target->Control) return;
  RunGuarded([&] { Target->Control->Perform(WM_PASTE, 0, 0); });
}

}  // namespace inbound
