/*
 * Sizes, paints and tracks the state of a button made of a picture and a caption. Mouse messages
 * and setters change the state fields first and then call AutoSizeAndInvalidate, because both size
 * and look are worked out from those fields. Painting goes from PaintContent to the painter of the
 * layout, which takes its numbers from Metrics and hands two rectangles to PaintParts. The picture
 * comes in through GetPictureSize and DrawPicture, which the image button answers from
 * CurrentPicture, so hover, press, down and enabled state can change the measured size as well as
 * the image.
 */
#include "kit/FSStdCtrls.h"

#include <algorithm>

// TFsCustomButton

TFsCustomButton::TFsCustomButton(TComponent* AOwner) : TFsGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  FControlStyle.Include(csPannable);
}

void TFsCustomButton::SetLayout(TFsImageButtonLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  AutoSizeAndInvalidate();
}

void TFsCustomButton::SetSpace(int Value) {
  // Zero is accepted and lets picture and caption touch.
  if (Value == FSpace || Value < 0) return;
  FSpace = Value;
  AutoSizeAndInvalidate();
}

void TFsCustomButton::SetShowCaption(bool Value) {
  if (Value == FShowCaption) return;
  FShowCaption = Value;
  AutoSizeAndInvalidate();
}

void TFsCustomButton::SetAllowDown(bool Value) { FAllowDown = Value; }

void TFsCustomButton::SetDownRadio(bool Value) {
  if (Value == FDownRadio) return;
  FDownRadio = Value;
  // Switching radio on while the button is down releases the siblings at once, without waiting for
  // the next press.
  if (FDown && FDownRadio) ReleaseSiblingButtons();
}

void TFsCustomButton::SetDown(bool Value) {
  // With AllowDown off a write is ignored in either direction, so a release coming from a sibling
  // has no effect either.
  if (!FAllowDown || Value == FDown) return;
  FDown = Value;
  AutoSizeAndInvalidate();
  // The siblings receive SetDown(false), which cannot pass this test, so the release does not
  // spread back.
  if (FDown && FDownRadio) ReleaseSiblingButtons();
}

void TFsCustomButton::SetGroup(int Value) { FGroup = Value; }

// Every down sibling button goes up, whatever its group or its own DownRadio.
void TFsCustomButton::ReleaseSiblingButtons() {
  TWinControl* Container = Parent();
  if (!Container) return;
  const int Count = Container->ControlCount();
  for (int I = 0; I < Count; ++I) {
    auto* Sibling = dynamic_cast<TFsCustomButton*>(Container->Controls(I));
    // The button itself is skipped, or it would undo the down state it has just taken.
    if (Sibling && Sibling != this) Sibling->SetDown(false);
  }
}

// TFsImageButton keeps both answers, so its picture is stretched only in blTextInStretchPicture,
// apart from an odd pixel in blTextInPicture.
bool TFsCustomButton::PictureHorzSafeStretch() const { return false; }
bool TFsCustomButton::PictureVertSafeStretch() const { return false; }
void TFsCustomButton::GetPictureSize(int&, int&) { AbstractError(); }
void TFsCustomButton::DrawPicture(const TRect&) { AbstractError(); }

void TFsCustomButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      TFsGraphicControl::WndProc(Message);
      FMouseFlag.Include(mfMouseOver);
      AutoSizeAndInvalidate();
      return;
    case CM_MOUSELEAVE:
      TFsGraphicControl::WndProc(Message);
      FMouseFlag.Exclude(mfMouseOver);
      AutoSizeAndInvalidate();
      return;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED: AutoSizeAndInvalidate(); return;
    default: TFsGraphicControl::WndProc(Message);
  }
}

void TFsCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TFsGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) FMouseFlag.Include(mfLButtonDown);
  if (Button == mbRight) FMouseFlag.Include(mfRButtonDown);
  // Pressing a button that is already down does not raise it, as SetDown(true) then returns at
  // once.
  if (FAllowDown) SetDown(true);
  AutoSizeAndInvalidate();
}

void TFsCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TFsGraphicControl::MouseUp(Button, Shift, X, Y);
  // FDown is left alone, so a button with AllowDown on goes on showing its mouse-down picture
  // after the release.
  if (Button == mbLeft) FMouseFlag.Exclude(mfLButtonDown);
  if (Button == mbRight) FMouseFlag.Exclude(mfRButtonDown);
  AutoSizeAndInvalidate();
}

void TFsCustomButton::GetContentSize(int& AWidth, int& AHeight) {
  int tw = 0;
  int th = 0;
  if (FShowCaption && !Caption().empty()) {
    // The extent depends on the font selected in the canvas, so the button's font goes in before
    // measuring.
    Canvas()->SetFont(Font());
    const TSize Extent = Canvas()->TextExtent(Caption());
    tw = Extent.cx;
    th = Extent.cy;
  }
  int pw = 0;
  int ph = 0;
  GetPictureSize(pw, ph);
  if (pw == 0 && tw == 0) {
    AWidth = 0;
    AHeight = 0;
    return;
  }
  // Space counts only between two parts that exist: 16 and 40 with a Space of 4 give 60, while 16
  // and 0 give 16.
  auto Join = [this](int A, int B) {
    if (A > 0 && B > 0) return A + FSpace + B;
    if (A > 0) return A;
    if (B > 0) return B;
    return 0;
  };
  // A 16x16 picture and a 40x13 caption with a Space of 4 need 60x16 side by side, 40x33 stacked
  // and 40x16 when overlaid.
  switch (FLayout) {
    case blPictureLeft:
    case blPictureRight:
      AWidth = Join(pw, tw);
      AHeight = std::max(ph, th);
      break;
    case blPictureTop:
    case blPictureBottom:
      AWidth = std::max(pw, tw);
      AHeight = Join(ph, th);
      break;
    case blTextInPicture:
    case blTextInStretchPicture:
      AWidth = std::max(pw, tw);
      AHeight = std::max(ph, th);
      break;
  }
}

void TFsCustomButton::PaintContent() {
  switch (FLayout) {
    case blPictureLeft: PaintPictureLeft(); break;
    case blPictureRight: PaintPictureRight(); break;
    case blPictureTop: PaintPictureTop(); break;
    case blPictureBottom: PaintPictureBottom(); break;
    case blTextInPicture: PaintTextInPicture(); break;
    case blTextInStretchPicture: PaintTextInStretchPicture(); break;
  }
}

// Division truncates toward zero, so a content block wider than the button
// gets negative margins and overhangs it on both sides.
TFsCustomButton::TPaintMetrics TFsCustomButton::Metrics() {
  TPaintMetrics M{};
  M.W = Width();
  M.H = Height();
  GetContentSize(M.cw, M.ch);
  GetPictureSize(M.pw, M.ph);
  // A button 100 wide with content 60 wide gets a margin of 20; at a width of 50 the margin is -5.
  M.mx = (M.W - M.cw) / 2;
  M.my = (M.H - M.ch) / 2;
  // This matches Join in GetContentSize: without a picture the caption gets the whole content
  // block.
  M.Gap = M.pw > 0 ? FSpace : 0;
  return M;
}

void TFsCustomButton::VertExtent(const TPaintMetrics& M, int& Top, int& Height) {
  // In the left and right layouts ch is the larger of the two heights, so ph < ch means the
  // caption is the taller part. Otherwise the picture keeps its height: 16 in a button 30 high
  // runs from 7 to 23.
  if (PictureVertSafeStretch() && M.ph < M.ch) {
    Top = M.my;
    Height = M.ch;
  } else {
    Top = (M.H - M.ph) / 2;
    Height = M.ph;
  }
}

void TFsCustomButton::HorzExtent(const TPaintMetrics& M, int& Left, int& Width) {
  if (PictureHorzSafeStretch() && M.cw > M.pw) {
    Left = M.mx;
    Width = M.cw;
  } else {
    Left = (M.W - M.pw) / 2;
    Width = M.pw;
  }
}

// The picture first, then the caption over it without filling its background.
void TFsCustomButton::PaintParts(const TPaintMetrics& M, const TRect& PictureRect, const TRect& CaptionRect) {
  if (M.pw > 0) DrawPicture(PictureRect);
  if (!FShowCaption || Caption().empty()) return;
  Canvas()->SetFont(Font());
  Canvas()->Brush()->SetStyle(bsClear);
  TRect R = CaptionRect;
  String Text = Caption();
  Canvas()->TextRect(R, Text, {tfCenter, tfSingleLine, tfVerticalCenter});
}

void TFsCustomButton::PaintPictureLeft() {
  const TPaintMetrics M = Metrics();
  int vt = 0;
  int vh = 0;
  VertExtent(M, vt, vh);
  // With W 100, a 16 wide picture, a 40 wide caption and a Space of 4, mx is 20: the picture spans
  // 20 to 36 and the caption 40 to 80. An odd spare pixel goes to the caption, whose right edge is
  // measured from W.
  PaintParts(M, Rect(M.mx, vt, M.mx + M.pw, vt + vh), Rect(M.mx + M.pw + M.Gap, M.my, M.W - M.mx, M.H - M.my));
}

void TFsCustomButton::PaintPictureRight() {
  const TPaintMetrics M = Metrics();
  int vt = 0;
  int vh = 0;
  VertExtent(M, vt, vh);
  // Both edges of the picture are measured from the right, which mirrors the left layout: 64 to
  // 80, with the caption from 20 to 60.
  PaintParts(M, Rect(M.W - M.mx - M.pw, vt, M.W - M.mx, vt + vh),
             Rect(M.mx, M.my, M.W - M.mx - M.pw - M.Gap, M.H - M.my));
}

void TFsCustomButton::PaintPictureTop() {
  const TPaintMetrics M = Metrics();
  int hl = 0;
  int hw = 0;
  HorzExtent(M, hl, hw);
  // With H 50 and content 33 high, my is 8: a picture 16 high spans 8 to 24 and the caption 28 to
  // 42, one pixel more than its 13.
  PaintParts(M, Rect(hl, M.my, hl + hw, M.my + M.ph), Rect(M.mx, M.my + M.ph + M.Gap, M.W - M.mx, M.H - M.my));
}

void TFsCustomButton::PaintPictureBottom() {
  const TPaintMetrics M = Metrics();
  int hl = 0;
  int hw = 0;
  HorzExtent(M, hl, hw);
  PaintParts(M, Rect(hl, M.H - M.my - M.ph, hl + hw, M.H - M.my),
             Rect(M.mx, M.my, M.W - M.mx, M.H - M.my - M.ph - M.Gap));
}

// The picture rectangle is symmetric: an odd remainder stretches the picture
// by one pixel rather than leaving it off centre.
void TFsCustomButton::PaintTextInPicture() {
  const TPaintMetrics M = Metrics();
  // With W 101 and pw 16, pl is 42 and the right edge 59, so the picture is drawn 17 wide.
  const int pl = PictureHorzSafeStretch() && M.pw < M.cw ? M.mx : (M.W - M.pw) / 2;
  const int pt = PictureVertSafeStretch() && M.ph < M.ch ? M.my : (M.H - M.ph) / 2;
  PaintParts(M, Rect(pl, pt, M.W - pl, M.H - pt), Rect(0, 0, M.W, M.H));
}

void TFsCustomButton::PaintTextInStretchPicture() {
  const TPaintMetrics M = Metrics();
  PaintParts(M, Rect(0, 0, M.W, M.H), Rect(0, 0, M.W, M.H));
}

// TFsImageButton

TFsImageButton::TFsImageButton(TComponent* AOwner)
    : TFsCustomButton(AOwner),
      FPicture(std::make_unique<TFsPicture>()),
      FDisablePicture(std::make_unique<TFsPicture>()),
      FMouseOverPicture(std::make_unique<TFsPicture>()),
      FMouseDownPicture(std::make_unique<TFsPicture>()) {
  // One handler serves all four pictures and tells them apart by the sender.
  const TNotifyEvent Changed(this, &TFsImageButton::StatePictureChanged);
  FPicture->OnChange = Changed;
  FDisablePicture->OnChange = Changed;
  FMouseOverPicture->OnChange = Changed;
  FMouseDownPicture->OnChange = Changed;
}

TFsImageButton::~TFsImageButton() {
  FPicture.reset();
  FDisablePicture.reset();
  FMouseOverPicture.reset();
  FMouseDownPicture.reset();
}

TFsPicture* TFsImageButton::CurrentPicture() const {
  TFsPicture* Chosen = FPicture.get();
  // The first match wins: disabled, then down or left button held, then hovered.
  if (!Enabled())
    Chosen = FDisablePicture.get();
  else if ((AllowDown() && Down()) || FMouseFlag.Contains(mfLButtonDown))
    Chosen = FMouseDownPicture.get();
  else if (FMouseFlag.Contains(mfMouseOver))
    Chosen = FMouseOverPicture.get();
  // The fallback goes straight to the normal picture: a disabled, hovered button without a
  // disabled picture does not show the mouse-over one. The normal picture may be empty too, so the
  // result can have width 0 but is not null.
  if (Chosen->Width() == 0) Chosen = FPicture.get();
  return Chosen;
}

void TFsImageButton::GetPictureSize(int& AWidth, int& AHeight) {
  const TFsPicture* Current = CurrentPicture();
  AWidth = Current->Width();
  AHeight = Current->Height();
}

void TFsImageButton::DrawPicture(const TRect& Rect) {
  TFsPicture* Current = CurrentPicture();
  if (Current->Width() > 0) Current->Draw(Canvas(), Rect);
}

void TFsImageButton::StatePictureChanged(TObject* Sender) {
  // A picture for another state changes nothing on screen. One that was empty and has just
  // received a graphic for the present state is already chosen by CurrentPicture here, so it does
  // lead to a repaint.
  if (Sender == CurrentPicture()) AutoSizeAndInvalidate();
}
