/*
 * Paints a windowless control in two layers and sizes it to its content. A paint message brings
 * the device context in WParam; the canvas works on it while the background, then the content, is
 * drawn. The background drawable is shared, not owned: a change listener triggers repaints and a
 * free notification clears the pointer, so both must be set up and dropped together.
 */
#include "kit/FSControls.h"

#include "platform/controls/capture.h"

TFsGraphicControl::TFsGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TFsGraphicControl::~TFsGraphicControl() {
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  // A background that outlives the control must not call back into it.
  if (FBackground) {
    FBackground->RemoveOnChangeListener(TNotifyEvent(this, &TFsGraphicControl::BackgroundChanged));
    RemoveFreeNotification(FBackground);
    FBackground = nullptr;
  }
  FCanvas.reset();
}

void TFsGraphicControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    WMPaint(Message);
    return;
  }
  TControl::WndProc(Message);
}

void TFsGraphicControl::WMPaint(TMessage& Message) {
  HDC DC = reinterpret_cast<HDC>(Message.WParam);
  if (!DC || ComponentState().Contains(csDestroying)) return;
  TPaintScope Scope(*FCanvas, DC);
  PaintBackground();
  PaintContent();
}

void TFsGraphicControl::PaintBackground() {
  if (FBackground && !FBackground->Empty()) FBackground->Draw(FCanvas.get(), ClientRect());
}

void TFsGraphicControl::PaintContent() {}

void TFsGraphicControl::GetContentSize(int& AWidth, int& AHeight) {
  AWidth = Width();
  AHeight = Height();
}

void TFsGraphicControl::SetBackground(TFsDrawable* Value) {
  if (Value == FBackground) return;
  const TNotifyEvent Listener(this, &TFsGraphicControl::BackgroundChanged);
  if (FBackground) {
    FBackground->RemoveOnChangeListener(Listener);
    RemoveFreeNotification(FBackground);
  }
  FBackground = Value;
  if (FBackground) {
    try {
      FBackground->AddOnChangeListener(Listener);
    } catch (...) {
      // A drawable on its way out cannot be a background: keeping it would
      // leave a pointer that its destruction never clears.
      FBackground = nullptr;
      Invalidate();
      throw;
    }
    // Asked for only once the listener is accepted, so the failure path above has no notification
    // to take back.
    FBackground->FreeNotification(this);
  }
  Invalidate();
}

void TFsGraphicControl::BackgroundChanged(TObject* Sender) {
  if (Sender == FBackground) Invalidate();
}

void TFsGraphicControl::Notification(TComponent* AComponent, TOperation Operation) {
  TControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent != nullptr && AComponent == FBackground) {
    FBackground = nullptr;
    Invalidate();
  }
}

bool TFsGraphicControl::CanAutoSize(int& NewWidth, int& NewHeight) {
  if (ComponentState().Contains(csDestroying)) return true;
  int W = 0;
  int H = 0;
  GetContentSize(W, H);
  // Returning true with the sizes untouched lets the proposed bounds stand, so empty content
  // doesn't collapse the control outside the designer.
  if (!ComponentState().Contains(csDesigning) && (W <= 0 || H <= 0)) return true;
  // With content of 80 x 20 and a proposal of 200 x 50, alTop gives 200 x 20, alLeft 80 x 50, and
  // alClient keeps 200 x 50.
  switch (Align()) {
    case alNone:
      NewWidth = W;
      NewHeight = H;
      break;
    case alTop:
    case alBottom: NewHeight = H; break;
    case alLeft:
    case alRight: NewWidth = W; break;
    case alClient:
    case alCustom: break;
  }
  return true;
}

bool TFsGraphicControl::CheckAutoSize() {
  if (!AutoSize()) return false;
  const TRect Old = BoundsRect();
  // Switching off and on re-runs sizing and leaves AutoSize on, as it was.
  SetAutoSize(false);
  SetAutoSize(true);
  return Left() != Old.Left || Top() != Old.Top || Left() + Width() != Old.Right || Top() + Height() != Old.Bottom;
}

void TFsGraphicControl::AutoSizeAndInvalidate() {
  // Changed bounds are relied on to bring their own repaint.
  if (!CheckAutoSize()) Invalidate();
}
