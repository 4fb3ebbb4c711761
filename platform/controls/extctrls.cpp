/*
 * Shows a picture or a rectangle, and fires a repeating event. The two visual classes listen to
 * the picture, pen and brush they own, so a change there schedules a repaint and Paint reads the
 * settings then in force. The timer rebuilds its native timer from all its settings whenever one
 * changes.
 */
#include "platform/controls/extctrls.h"

#include "platform/base/eventguard.h"

// TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  FPicture->SetOnChange(TNotifyEvent(this, &TImage::PictureChanged));
  SetBounds(0, 0, 105, 105);
}

// The handler points at this object, so it is detached before the members are destroyed.
TImage::~TImage() { FPicture->SetOnChange(TNotifyEvent()); }

void TImage::SetStretch(bool Value) {
  if (FStretch == Value) return;
  FStretch = Value;
  Invalidate();
}

void TImage::SetCenter(bool Value) {
  if (FCenter == Value) return;
  FCenter = Value;
  Invalidate();
}

void TImage::PictureChanged(TObject*) {
  // Resizing goes through SetBounds to CanAutoSize. The repaint below is still needed, as a new
  // picture of equal size leaves the bounds unchanged.
  if (AutoSize()) AdjustSize();
  Invalidate();
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight) {
  // With no picture size to follow, the proposed size stands and the control does not collapse to
  // nothing.
  if (FPicture->Width() <= 0 || FPicture->Height() <= 0) return false;
  NewWidth = FPicture->Width();
  NewHeight = FPicture->Height();
  return true;
}

void TImage::Paint() {
  TGraphic* Graphic = FPicture->Graphic();
  if (!Graphic || Graphic->Empty()) return;
  // Stretching wins when FCenter is set too.
  if (FStretch) {
    Canvas()->StretchDraw(ClientRect(), Graphic);
  } else if (FCenter) {
    // A larger picture gets a negative origin: 140 wide in a control of 100 starts at -20 and
    // overhangs both sides equally.
    Canvas()->Draw((Width() - Graphic->Width()) / 2, (Height() - Graphic->Height()) / 2, Graphic);
  } else {
    Canvas()->Draw(0, 0, Graphic);
  }
}

// TShape

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  FPen->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
  FBrush->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
  SetBounds(0, 0, 65, 65);
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType Value) {
  if (FShape == Value) return;
  FShape = Value;
  Invalidate();
}

void TShape::StyleChanged(TObject*) { Invalidate(); }

// Only rectangles are drawn; the other shapes are not used by the program.
void TShape::Paint() {
  TCanvas* C = Canvas();
  C->Pen()->Assign(FPen.get());
  C->Brush()->Assign(FBrush.get());
  C->Rectangle(ClientRect());
}

// TTimer

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() = default;

void TTimer::SetInterval(unsigned Value) {
  if (FInterval == Value) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = Value;
  UpdateTimer();
}

void TTimer::Loaded() {
  // The inherited call ends the csLoading state, in which UpdateTimer refuses to start, so it must
  // come first.
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Dropping the old timer first means both early returns leave it stopped.
  FNative.reset();
  if (FInterval == 0 || !FEnabled || !FOnTimer) return;
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  FNative = backend::Current().CreateTimer(FInterval, [this] { RunGuarded([this] { Timer(); }); });
}

void TTimer::Timer() {
  if (FOnTimer) FOnTimer(this);
}
