// TControl's mouse messages: presses and releases with the capture they take
// and the clicks they make, moves, and the pointer coming and going.
#include "platform/controls/controls.h"

#include "platform/controls/capture.h"

namespace {

TShiftState ShiftFromKeys(std::uintptr_t Keys) {
  TShiftState Shift;
  if (Keys & MK_SHIFT) Shift.Include(ssShift);
  if (Keys & MK_CONTROL) Shift.Include(ssCtrl);
  if (Keys & MK_LBUTTON) Shift.Include(ssLeft);
  if (Keys & MK_RBUTTON) Shift.Include(ssRight);
  if (Keys & MK_MBUTTON) Shift.Include(ssMiddle);
  return Shift;
}

}  // namespace

void TControl::HandleMouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double) {
  TShiftState Shift = ShiftFromKeys(Message.WParam);
  int X = LParamX(Message.LParam);
  int Y = LParamY(Message.LParam);
  if (Double) Shift.Include(ssDouble);
  if (Down) {
    if (Button == mbLeft) {
      if (FControlStyle.Contains(csCaptureMouse)) SetCaptureControl(this);
      // The first press and release of a double click made its click; the
      // second press makes the double click, and its release no click more.
      if (FControlStyle.Contains(csClickEvents)) {
        if (Double)
          DblClick();
        else
          FControlState.Include(TControlStateItem::csClicked);
      }
    }
    MouseDown(Button, Shift, X, Y);
    return;
  }
  if (Button == mbLeft) {
    if (FControlStyle.Contains(csCaptureMouse) && GetCaptureControl() == this) SetCaptureControl(nullptr);
    if (FControlState.Contains(TControlStateItem::csClicked)) {
      FControlState.Exclude(TControlStateItem::csClicked);
      // The click comes before MouseUp: during OnClick the control still
      // counts as pressed.
      if (ClientRect().Contains(Point(X, Y))) Click();
    }
  }
  MouseUp(Button, Shift, X, Y);
}

void TControl::HandleMouseMove(TMessage& Message) {
  MouseMove(ShiftFromKeys(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::DefaultMouseEnterLeave(TMessage& Message) {
  bool Enter = Message.Msg == CM_MOUSEENTER;
  // The parent hears of a child's enter and leave with the child in LParam;
  // only the control's own message fires its event.
  if (FParent) FParent->Perform(Message.Msg, 0, reinterpret_cast<std::intptr_t>(this));
  if (Message.LParam != 0) return;
  if (Enter) {
    if (OnMouseEnter) OnMouseEnter(this);
  } else {
    if (OnMouseLeave) OnMouseLeave(this);
  }
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
