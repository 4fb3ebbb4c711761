// TControl: its own state (bounds, automatic sizing, visibility, text, font,
// colour, cursor, hint, accessible name) and its message dispatch.
#include "platform/controls/controls.h"

#include <algorithm>

#include "platform/controls/capture.h"
#include "platform/controls/toplevel.h"

bool IsWindowed(const TControl* Control) { return dynamic_cast<const TWinControl*>(Control) != nullptr; }

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FMargins(std::make_unique<TMargins>()), FFont(std::make_unique<TFont>()) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csGestures};
  FMargins->SetOnChange(TNotifyEvent(this, &TControl::MarginsChanged));
  FFont->SetOnChange(TNotifyEvent(this, &TControl::FontObjectChanged));
}

// The capture and mouse controls are bare pointers, so a dying control must clear itself from
// both. Leaving the parent comes last and runs the parent's RemoveControl while this object is
// still a TControl.
TControl::~TControl() {
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  ForgetMouseControl(this);
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // With automatic sizing, CanAutoSize may replace the asked size, but only in the directions the
  // alignment leaves free: an alTop control keeps the width its parent gives it and takes the
  // height from CanAutoSize.
  if (FAutoSize && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csDestroying) &&
      FAlign != alClient) {
    int W = AWidth;
    int H = AHeight;
    if (CanAutoSize(W, H)) {
      if (FAlign == alNone || FAlign == alLeft || FAlign == alRight) AWidth = W;
      if (FAlign == alNone || FAlign == alTop || FAlign == alBottom) AHeight = H;
    }
  }
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  // Unchanged bounds end here, which keeps repeated calls from starting new alignments.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  TRect Old = BoundsRect();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsChanged(Old);
}

void TControl::BoundsChanged(const TRect& OldBounds) {
  // A move made by anything but the anchoring itself becomes the new starting point for the
  // anchors.
  if (!FAnchoring) UpdateAnchorRules();
  if (!FParent) return;
  if (FVisible && !IsWindowed(this)) {
    FParent->InvalidateRect(OldBounds);
    FParent->InvalidateRect(BoundsRect());
  }
  if (FAlign != alNone) FParent->Realign();
}

void TControl::SetClientSize(int AWidth, int AHeight) {
  TRect Client = ClientRect();
  // The frame is what the bounds have beyond the client area: with a width of 100, a client width
  // of 96 and 50 asked for, the new width is 100 - 96 + 50 = 54.
  SetBounds(FLeft, FTop, FWidth - Client.Width() + AWidth, FHeight - Client.Height() + AHeight);
}

void TControl::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  if (Value) AdjustSize();
}

void TControl::AdjustSize() {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  // Asks for the present bounds again; any change comes from CanAutoSize inside SetBounds.
  SetBounds(FLeft, FTop, FWidth, FHeight);
}

bool TControl::CanAutoSize(int& NewWidth, int& NewHeight) {
  (void)NewWidth;
  (void)NewHeight;
  return true;
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  VisibleChanging();
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

bool TControl::Showing() const {
  for (const TControl* C = this; C; C = C->FParent)
    if (!C->FVisible) return false;
  return true;
}

void TControl::SetWindowText(const String& Value) {
  if (GetWindowText() == Value) return;
  FText = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::FontObjectChanged(TObject*) {
  // A change made directly to the font ends the following of the parent's font; ParentFontChanged
  // sets the flag so that its own Assign does not.
  if (!FTakingParentFont) FParentFont = false;
  FontChanged();
}

void TControl::FontChanged() {
  Perform(CM_FONTCHANGED, 0, 0);
  Invalidate();
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (Value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  TFlagScope Taking(FTakingParentFont);
  FFont->Assign(FParent->Font());
}

void TControl::SetColor(TColor Value) {
  FParentColor = false;
  if (FColor == Value) return;
  FColor = Value;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
  FParentColor = Value;
  // There is no early return for an unchanged Value: a parent whose colour changed calls this with
  // true again to hand its new colour down.
  if (Value && FParent && FColor != FParent->Color()) {
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED, 0, 0);
  }
}

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

// A role that was set wins even when it is None, since only an unset one falls back to the
// default.
TAccessibleRole TControl::AccessibleRole() const { return FAccessibleRole.value_or(DefaultAccessibleRole()); }

String TControl::AccessibleName() const { return FAccessibleName.empty() ? DefaultAccessibleName() : FAccessibleName; }

void TControl::SetAccessibleName(const String& Value) {
  if (FAccessibleName == Value) return;
  FAccessibleName = Value;
  if (auto* Windowed = dynamic_cast<TWinControl*>(this)) Windowed->UpdateNativeChild();
}

void TControl::SetHint(const String& Value) {
  if (FHint == Value) return;
  FHint = Value;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

bool TControl::ShowHint() const {
  // Follows the chain up to the first control that does not follow its parent, or has none, and
  // takes that one's FShowHint.
  if (FParentShowHint && FParent) return FParent->ShowHint();
  return FShowHint;
}

void TControl::SetShowHint(bool Value) {
  FParentShowHint = false;
  if (FShowHint == Value) return;
  FShowHint = Value;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

std::intptr_t TControl::Perform(Cardinal Msg, std::uintptr_t WParam, std::intptr_t LParam) {
  TMessage Message{Msg, WParam, LParam, 0};
  WndProc(Message);
  return Message.Result;
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: HandleMouseButton(Message, mbLeft, true, false); break;
    case WM_LBUTTONDBLCLK: HandleMouseButton(Message, mbLeft, true, true); break;
    case WM_LBUTTONUP: HandleMouseButton(Message, mbLeft, false, false); break;
    case WM_RBUTTONDOWN: HandleMouseButton(Message, mbRight, true, false); break;
    case WM_RBUTTONDBLCLK: HandleMouseButton(Message, mbRight, true, true); break;
    case WM_RBUTTONUP: HandleMouseButton(Message, mbRight, false, false); break;
    case WM_MBUTTONDOWN: HandleMouseButton(Message, mbMiddle, true, false); break;
    case WM_MBUTTONDBLCLK: HandleMouseButton(Message, mbMiddle, true, true); break;
    case WM_MBUTTONUP: HandleMouseButton(Message, mbMiddle, false, false); break;
    case WM_MOUSEMOVE: HandleMouseMove(Message); break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: DefaultMouseEnterLeave(Message); break;
    case CM_HITTEST: Message.Result = HTCLIENT; break;
    case CM_VISIBLECHANGED:
      if (FParent) {
        // Invalidate does nothing while FVisible is off, so a control just hidden would stay on
        // screen; the parent is asked directly instead.
        if (!IsWindowed(this)) FParent->InvalidateRect(BoundsRect());
        if (FAlign != alNone) FParent->Realign();
      }
      break;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED: Invalidate(); break;
    default: break;
  }
}

TPoint TControl::ClientOrigin() const {
  if (!FParent) return Point(FLeft, FTop);
  // Each level adds its own offset to its parent's origin: a control at (5, 5) whose parent's
  // origin is (310, 220) starts at (315, 225).
  TPoint Origin = FParent->ClientOrigin();
  return Point(Origin.X + FLeft, Origin.Y + FTop);
}

TPoint TControl::ScreenToClient(TPoint P) const {
  TPoint Origin = ClientOrigin();
  return Point(P.X - Origin.X, P.Y - Origin.Y);
}

TPoint TControl::ClientToScreen(TPoint P) const {
  TPoint Origin = ClientOrigin();
  return Point(P.X + Origin.X, P.Y + Origin.Y);
}

void TControl::Loaded() {
  TComponent::Loaded();
  // The baseline is taken again once loading is over, because bounds and parent size may have been
  // set one after the other.
  UpdateAnchorRules();
}

TTopLevelWindow* TControl::TopLevelParent() const {
  const TControl* Top = this;
  while (Top->FParent) Top = Top->FParent;
  // The topmost control may be no TTopLevelWindow, as in a tree not yet placed in one; the result
  // is then null. A top-level window gives itself.
  return dynamic_cast<TTopLevelWindow*>(const_cast<TControl*>(Top));
}
