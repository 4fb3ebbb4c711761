/*
 * Keeps a tree of controls and moves input, layout and repainting through it. A windowed control
 * holds its children in FControls, bottom first, and the windowed ones also in FTabList. Many
 * setters store a value and then send a CM_ message by Perform, so WndProc is where the change
 * takes effect. Layout climbs from a child's SetBounds to the parent's Realign and comes down
 * again through AlignControls. Repaint requests climb by InvalidateRect to the topmost control,
 * and PaintControls draws the windowless children. The capture and mouse controls are shared by
 * the whole program.
 */
#include "platform/controls/controls.h"

#include <algorithm>

namespace {

// Both are bare pointers that own nothing, so ~TControl clears them when the control dies, and
// RemoveControl clears MouseControl when it leaves its parent.
TControl* CaptureControl = nullptr;
TControl* MouseControl = nullptr;

TShiftState ShiftFromKeys(std::uintptr_t Keys) {
  TShiftState Shift;
  if (Keys & MK_SHIFT) Shift.Include(ssShift);
  if (Keys & MK_CONTROL) Shift.Include(ssCtrl);
  if (Keys & MK_LBUTTON) Shift.Include(ssLeft);
  if (Keys & MK_RBUTTON) Shift.Include(ssRight);
  if (Keys & MK_MBUTTON) Shift.Include(ssMiddle);
  return Shift;
}

bool IsWindowed(const TControl* Control) { return dynamic_cast<const TWinControl*>(Control) != nullptr; }

}  // namespace

TControl* GetCaptureControl() { return CaptureControl; }
void SetCaptureControl(TControl* Control) { CaptureControl = Control; }

TControl* GetMouseControl() { return MouseControl; }

void SetMouseControl(TControl* Control) {
  if (MouseControl == Control) return;
  // While a control holds the capture only it hears of the mouse coming and
  // going, so a held button keeps its pressed look off the control.
  TControl* Capture = CaptureControl;
  TControl* Old = MouseControl;
  // Set before any message is sent, so that a handler asking GetMouseControl sees the new state. A
  // leave handler may itself change the mouse control, and the second test of MouseControl then
  // keeps a stale enter from being sent.
  MouseControl = Control;
  if (Old && (Capture == nullptr || Old == Capture)) Old->Perform(CM_MOUSELEAVE, 0, 0);
  if (MouseControl && MouseControl == Control && (Capture == nullptr || Control == Capture))
    Control->Perform(CM_MOUSEENTER, 0, 0);
}

// TMargins

void TMargins::SetBounds(int ALeft, int ATop, int ARight, int ABottom) {
  FLeft = ALeft;
  FTop = ATop;
  FRight = ARight;
  FBottom = ABottom;
  // One notice for all four sides, so the parent realigns once and not four times.
  Changed();
}

void TMargins::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TMargins*>(Source)) {
    SetBounds(Other->FLeft, Other->FTop, Other->FRight, Other->FBottom);
    return;
  }
  TPersistent::Assign(Source);
}

void TMargins::Set(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Changed();
}

void TMargins::Changed() {
  // Margins count in the layout only while FAlignWithMargins is on; until then a change is stored
  // and needs no realignment.
  if (FControl->FAlignWithMargins) FControl->RequestAlign();
}

// TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FMargins(std::make_unique<TMargins>(this)), FFont(std::make_unique<TFont>()) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csGestures};
  FFont->SetOnChange(TNotifyEvent(this, &TControl::FontObjectChanged));
}

TControl::~TControl() {
  if (CaptureControl == this) CaptureControl = nullptr;
  if (MouseControl == this) MouseControl = nullptr;
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

// During loading or destruction, and for alClient, the size is taken as given and CanAutoSize is
// not asked. Negative sizes become 0, which the alignment relies on when its rectangle runs out.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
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
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  TRect Old = BoundsRect();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsChanged(Old);
}

void TControl::BoundsChanged(const TRect& OldBounds) {
  // FAnchoring is on while AnchorToParent sets the bounds. Taking that result as the new baseline
  // would add up the rounding of each resize.
  if (!FAnchoring) UpdateAnchorRules();
  if (!FParent) return;
  if (FVisible && !IsWindowed(this)) {
    FParent->InvalidateRect(OldBounds);
    FParent->InvalidateRect(BoundsRect());
  }
  // An aligned control does not settle its own place: the parent lays out its children again, and
  // the csAligning check in Realign stops this from looping.
  if (FAlign != alNone) FParent->Realign();
}

void TControl::SetClientSize(int AWidth, int AHeight) {
  TRect Client = ClientRect();
  SetBounds(FLeft, FTop, FWidth - Client.Width() + AWidth, FHeight - Client.Height() + AHeight);
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  RequestAlign();
}

void TControl::SetAlignWithMargins(bool Value) {
  if (FAlignWithMargins == Value) return;
  FAlignWithMargins = Value;
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::RequestAlign() {
  if (FParent) FParent->Realign();
}

// Records the baseline for AnchorToParent: the bounds and the parent's client size at this moment.
// The two belong together, as later moves are reckoned from the difference to the recorded size.
// Without a parent the old size stays.
void TControl::UpdateAnchorRules() {
  FAnchorBounds = BoundsRect();
  if (FParent) FAnchorParentSize = TSize{FParent->ClientWidth(), FParent->ClientHeight()};
}

// Works from the recorded bounds, not the current ones. Say the baseline is Left 10 and width 50
// in a parent 200 wide that is now 260, so DX is 60. Anchored left and right, the width becomes
// 110; right only, Left becomes 70; left only, nothing changes; neither, Left becomes 10 + 60 / 2
// = 40. The vertical direction works the same way. Aligned controls are left alone, and so is one
// whose recorded parent size is 0 by 0.
void TControl::AnchorToParent(TSize NewParentSize) {
  if (FAlign != alNone || (FAnchorParentSize.cx == 0 && FAnchorParentSize.cy == 0)) return;
  const TRect& R = FAnchorBounds;
  int DX = NewParentSize.cx - FAnchorParentSize.cx;
  int DY = NewParentSize.cy - FAnchorParentSize.cy;
  int L = R.Left;
  int W = R.Width();
  if (FAnchors.Contains(akRight)) {
    if (FAnchors.Contains(akLeft))
      W += DX;
    else
      L += DX;
  } else if (!FAnchors.Contains(akLeft)) {
    L += DX / 2;
  }
  int T = R.Top;
  int H = R.Height();
  if (FAnchors.Contains(akBottom)) {
    if (FAnchors.Contains(akTop))
      H += DY;
    else
      T += DY;
  } else if (!FAnchors.Contains(akTop)) {
    T += DY / 2;
  }
  TFlagScope Anchoring(FAnchoring);
  SetBounds(L, T, W, H);
}

void TControl::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  if (Value) AdjustSize();
}

void TControl::AdjustSize() {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  SetBounds(FLeft, FTop, FWidth, FHeight);
}

// The base version agrees to the size it is given, so automatic sizing has no effect until a
// derived class writes its own numbers into the two references.
bool TControl::CanAutoSize(int& NewWidth, int& NewHeight) {
  (void)NewWidth;
  (void)NewHeight;
  return true;
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // Comes before the change, so an override still finds the old FVisible.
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
  // Assign comes back through FontObjectChanged, which would otherwise turn FParentFont off and
  // cut the control from its parent's font.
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

void TControl::Invalidate() {
  // A hidden control has nothing on screen to refresh; code that has just hidden it must ask the
  // parent itself, as CM_VISIBLECHANGED does.
  if (FParent && FVisible) FParent->InvalidateRect(BoundsRect());
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& Siblings = FParent->FControls;
  auto It = std::find(Siblings.begin(), Siblings.end(), this);
  if (It == Siblings.end()) return;
  Siblings.erase(It);
  Siblings.push_back(this);
  if (auto* Windowed = dynamic_cast<TWinControl*>(this)) {
    if (auto* Native = Windowed->NativeChildWidget()) Native->BringToFront();
  } else {
    Invalidate();
  }
}

// Delivers at once, on the caller's stack, and returns Result, which stays 0 if nobody sets it.
// Changes a handler makes to WParam are lost here, as the message is local.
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
    case WM_MOUSEMOVE:
      MouseMove(ShiftFromKeys(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: DefaultMouseEnterLeave(Message); break;
    case CM_HITTEST: Message.Result = HTCLIENT; break;
    case CM_VISIBLECHANGED:
      if (FParent) {
        if (!IsWindowed(this)) FParent->InvalidateRect(BoundsRect());
        // AlignControls leaves hidden controls out, so showing an aligned one takes space from its
        // siblings and hiding it gives the space back.
        if (FAlign != alNone) FParent->Realign();
      }
      break;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED: Invalidate(); break;
    default: break;
  }
}

// The left button does more than the others: its press may take the capture and set csClicked, and
// its release gives the capture back and turns csClicked into a Click if the point is inside
// ClientRect. A release at (-3, 5) after dragging out thus makes no click, though MouseUp still
// comes. The other buttons only reach MouseDown and MouseUp.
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
    // Released before Click, so a handler of OnClick starts with the capture free. The capture of
    // another control is left alone.
    if (FControlStyle.Contains(csCaptureMouse) && CaptureControl == this) SetCaptureControl(nullptr);
    if (FControlState.Contains(TControlStateItem::csClicked)) {
      FControlState.Exclude(TControlStateItem::csClicked);
      // The click comes before MouseUp: during OnClick the control still
      // counts as pressed.
      if (ClientRect().Contains(Point(X, Y))) Click();
    }
  }
  MouseUp(Button, Shift, X, Y);
}

// A parent that handles the message here passes it on with itself in LParam, so it climbs the tree
// and each ancestor sees its own direct child.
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

TPoint TControl::ClientOrigin() const {
  if (!FParent) return Point(FLeft, FTop);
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
  UpdateAnchorRules();
}

TWinControl* TControl::TopLevelParent() const {
  const TControl* Top = this;
  while (Top->FParent) Top = Top->FParent;
  auto* Window = dynamic_cast<TWinControl*>(const_cast<TControl*>(Top));
  return Window && Window->IsTopLevel() ? Window : nullptr;
}

// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// Children and handle must go while this is still a TWinControl: ~TControl runs afterwards and
// takes the control off its parent.
TWinControl::~TWinControl() {
  Destroying();
  DestroyControls();
  DestroyWnd();
}

void TWinControl::DestroyControls() {
  // Children go first: their native widgets live inside this one's.
  while (!FControls.empty()) TComponent::Free(FControls.back());
}

void TWinControl::InsertControl(TControl* AControl) {
  FControls.push_back(AControl);
  AControl->FParent = this;
  auto* Windowed = dynamic_cast<TWinControl*>(AControl);
  if (Windowed) FTabList.push_back(Windowed);
  if (AControl->FParentFont) AControl->ParentFontChanged();
  if (AControl->FParentColor) AControl->FColor = Color();
  AControl->UpdateAnchorRules();
  if (AControl->FAlign != alNone) Realign();
  if (Windowed && HandleAllocated()) Windowed->ParentHandleCreated();
  if (!Windowed) AControl->Invalidate();
}

void TWinControl::RemoveControl(TControl* AControl) {
  auto It = std::find(FControls.begin(), FControls.end(), AControl);
  if (It == FControls.end()) return;
  if (!IsWindowed(AControl)) AControl->Invalidate();
  FControls.erase(It);
  auto Tab = std::find(FTabList.begin(), FTabList.end(), AControl);
  if (Tab != FTabList.end()) FTabList.erase(Tab);
  AControl->FParent = nullptr;
  if (MouseControl == AControl) MouseControl = nullptr;
  if (TWinControl* Window = TopLevelParent()) Window->ControlRemoved(AControl);
  if (AControl->FAlign != alNone && !ComponentState().Contains(csDestroying)) Realign();
}

// Children are searched from the top down, and the first that accepts the point wins. Pos is
// relative to this control. AllLevels matters only together with AllowWinControls, since only a
// windowed child is descended into; if nothing inside it accepts the point, that child itself is
// the answer.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls,
                                    bool AllLevels) const {
  auto Accepts = [&](TControl* C) {
    if (!C->Visible() && !C->ComponentState().Contains(csDesigning)) return false;
    if (!AllowDisabled && !C->Enabled()) return false;
    if (!C->BoundsRect().Contains(Pos)) return false;
    TPoint Local = Point(Pos.X - C->Left(), Pos.Y - C->Top());
    return C->Perform(CM_HITTEST, 0, MakeLParam(Local.X, Local.Y)) != 0;
  };
  auto Descend = [&](TControl* C) -> TControl* {
    if (AllLevels) {
      if (auto* W = dynamic_cast<TWinControl*>(C)) {
        TPoint Local = Point(Pos.X - C->Left(), Pos.Y - C->Top());
        if (TControl* Inner = W->ControlAtPos(Local, AllowDisabled, true, true)) return Inner;
      }
    }
    return C;
  };
  // Windowed children lie above all windowless ones.
  if (AllowWinControls) {
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
      if (IsWindowed(*It) && Accepts(*It)) return Descend(*It);
  }
  for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
    if (!IsWindowed(*It) && Accepts(*It)) return *It;
  return nullptr;
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (!FHandle) CreateHandle();
}

void TWinControl::CreateHandle() {
  // Creating the parent's handle makes the parent call ParentHandleCreated on its windowed
  // children, this one included; a call that comes back here from that returns at once.
  if (FCreatingHandle) return;
  TFlagScope Creating(FCreatingHandle);
  if (FParent) FParent->HandleNeeded();
  FHandleRecord = std::make_unique<TWindowHandle>();
  // Set before CreateWnd, so code there can ask for Handle() without starting over. If CreateWnd
  // throws, both this pointer and its owner FHandleRecord are cleared, and a later HandleNeeded
  // tries again.
  FHandle = FHandleRecord.get();
  FHandle->Control = this;
  TCreateParams Params;
  CreateParams(Params);
  FHandle->Style = Params.Style;
  FHandle->ClassStyle = Params.WindowClassStyle;
  try {
    CreateWnd();
  } catch (...) {
    FHandle = nullptr;
    FHandleRecord.reset();
    throw;
  }
  UpdateNativeChild();
  // Goes over a copy of the list, since a child's code may change FControls and upset the
  // iteration.
  for (TControl* Child : std::vector<TControl*>(FControls))
    if (auto* Windowed = dynamic_cast<TWinControl*>(Child)) Windowed->ParentHandleCreated();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = GetWindowText();
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (Visible()) Params.Style |= WS_VISIBLE;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
  Params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
}

void TWinControl::CreateWnd() {}

void TWinControl::DestroyWnd() {
  FHandle = nullptr;
  FHandleRecord.reset();
}

backend::NativeWindow* TWinControl::NativeWindowForChildren() {
  TWinControl* Window = TopLevelParent();
  if (!Window) return nullptr;
  Window->HandleNeeded();
  return Window->NativeWindowObject();
}

void TWinControl::UpdateNativeChild() {
  backend::NativeChild* Native = NativeChildWidget();
  if (!Native) return;
  TPoint Origin = Point(Left(), Top());
  // Adds the offsets of all ancestors but the topmost, so the bounds are relative to that one. A
  // control at (5, 5) in a panel at (10, 20) of a window gives (15, 25), wherever the window is.
  for (TWinControl* P = Parent(); P && P->Parent(); P = P->Parent()) {
    Origin.X += P->Left();
    Origin.Y += P->Top();
  }
  Native->SetBounds(Bounds(Origin.X, Origin.Y, Width(), Height()));
  Native->SetVisible(NativeVisible());
  Native->SetEnabled(Enabled());
  Native->SetToolTip(ShowHint() ? Hint() : String());
  Native->SetAccessibleName(AccessibleName());
}

void TWinControl::UpdateNativeChildren() {
  for (TControl* Child : FControls) {
    if (auto* Windowed = dynamic_cast<TWinControl*>(Child)) {
      Windowed->UpdateNativeChild();
      Windowed->UpdateNativeChildren();
    }
  }
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& List = Parent()->FTabList;
  auto It = std::find(List.begin(), List.end(), this);
  return It == List.end() ? -1 : static_cast<int>(It - List.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!Parent()) return;
  auto& List = Parent()->FTabList;
  auto It = std::find(List.begin(), List.end(), this);
  if (It == List.end()) return;
  List.erase(It);
  // The list is one shorter here, so Value is the final place. In A, B, C, giving A the value 1
  // leaves B, C and then makes B, A, C; a value of 9 is cut to 2 and gives B, C, A.
  Value = std::clamp(Value, 0, static_cast<int>(List.size()));
  List.insert(List.begin() + Value, this);
}

std::vector<TWinControl*> TWinControl::TabList() const { return FTabList; }

bool TWinControl::CanFocus() const {
  if (!TopLevelParent()) return false;
  for (const TControl* C = this; C; C = C->Parent())
    if (!C->Visible() || !C->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  TWinControl* Window = TopLevelParent();
  // A control in no window, or the window itself, is passed over in silence; one that is hidden or
  // disabled, or has such an ancestor, throws before anything changes.
  if (!Window || Window == this) return;
  if (!CanFocus()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  Window->SetFocusedControl(this);
  if (HandleAllocated()) NativeFocus();
}

bool TWinControl::Focused() const {
  TWinControl* Window = TopLevelParent();
  return Window && Window != this && Window->ActiveControl() == this && Window->Active();
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
      Word Key = static_cast<Word>(Message.WParam);
      TShiftState Shift = TShiftState::FromBits(static_cast<std::uint32_t>(Message.LParam));
      if (Message.Msg == WM_KEYDOWN)
        KeyDown(Key, Shift);
      else
        KeyUp(Key, Shift);
      Message.WParam = Key;
      // A handler swallows the key by setting it to 0, and the sender learns that from a Result of
      // 1.
      Message.Result = Key == 0 ? 1 : 0;
      return;
    }
    case WM_CHAR: {
      char16_t Key = static_cast<char16_t>(Message.WParam);
      KeyPress(Key);
      Message.WParam = Key;
      Message.Result = Key == 0 ? 1 : 0;
      return;
    }
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    case WM_NCCALCSIZE:
    case WM_NCPAINT: Message.Result = 0; return;
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
    case CM_SHOWHINTCHANGED:
      // A child's ShowHint may come from this control, so the widgets below are brought up to date
      // too.
      UpdateNativeChild();
      UpdateNativeChildren();
      break;
    case CM_COLORCHANGED:
      // SetParentColor takes over the new colour and, where it differs, sends CM_COLORCHANGED to
      // the child, so the change travels down the tree level by level.
      for (TControl* Child : FControls)
        if (Child->FParentColor) Child->SetParentColor(true);
      break;
    default: break;
  }
  TControl::WndProc(Message);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char16_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::RedrawNative(const TRect* Area, Cardinal Flags) {
  if (Flags & RDW_INVALIDATE) InvalidateRect(Area ? *Area : ClientRect());
}

void TWinControl::Invalidate() {
  if (!Parent()) {
    InvalidateRect(ClientRect());
    return;
  }
  if (NativeChildWidget() == nullptr) TControl::Invalidate();
}

// Climbs to the topmost control, shifting the area at each step: (2, 3, 12, 13) in a panel at (10,
// 20) becomes (12, 23, 22, 33) in its parent. If the topmost one has no native window, the request
// is dropped.
void TWinControl::InvalidateRect(const TRect& Area) {
  if (Area.IsEmpty()) return;
  if (Parent()) {
    Parent()->InvalidateRect(OffsetRect(Area, Left(), Top()));
    return;
  }
  if (auto* Native = NativeWindowObject()) Native->Invalidate(Area);
}

void TWinControl::Realign() {
  // SetBounds on an aligned child calls Realign again from inside AlignControls; the flag turns
  // those calls away. It is cleared on an exception too, or this control would never align again.
  if (FControlState.Contains(TControlStateItem::csAligning)) return;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  FControlState.Include(TControlStateItem::csAligning);
  try {
    TRect Client = ClientRect();
    AdjustClientRect(Client);
    AlignControls(nullptr, Client);
  } catch (...) {
    FControlState.Exclude(TControlStateItem::csAligning);
    throw;
  }
  FControlState.Exclude(TControlStateItem::csAligning);
}

// Each kind in turn cuts its strip off Rect, so the order of the loops decides who gets the
// corners. In a client area of 200 by 100, a top control 20 high leaves rows 20 to 100, a bottom
// one 10 high leaves 20 to 90, and a left one 50 wide gets those 70 rows; an alClient control is
// then placed at (50, 20) with a size of 150 by 70.
void TWinControl::AlignControls(TControl*, TRect& Rect) {
  auto Margin = [](TControl* C) {
    if (!C->AlignWithMargins()) return TRect{};
    return TRect{C->Margins()->Left(), C->Margins()->Top(), C->Margins()->Right(), C->Margins()->Bottom()};
  };
  auto Collect = [&](TAlign Kind) {
    std::vector<TControl*> List;
    for (TControl* C : FControls)
      if (C->Align() == Kind && (C->Visible() || C->ComponentState().Contains(csDesigning)))
        List.push_back(C);
    // Of two controls with the same alignment, the one nearer its edge stays nearer.
    std::stable_sort(List.begin(), List.end(), [Kind](TControl* A, TControl* B) {
      switch (Kind) {
        case alTop: return A->Top() < B->Top();
        case alBottom: return A->Top() + A->Height() > B->Top() + B->Height();
        case alLeft: return A->Left() < B->Left();
        case alRight: return A->Left() + A->Width() > B->Left() + B->Width();
        default: return false;
      }
    });
    return List;
  };
  for (TControl* C : Collect(alTop)) {
    TRect M = Margin(C);
    C->SetBounds(Rect.Left + M.Left, Rect.Top + M.Top, Rect.Width() - M.Left - M.Right, C->Height());
    // Reads the height again after SetBounds, since automatic sizing may have changed it there.
    Rect.Top += C->Height() + M.Top + M.Bottom;
  }
  for (TControl* C : Collect(alBottom)) {
    TRect M = Margin(C);
    C->SetBounds(Rect.Left + M.Left, Rect.Bottom - M.Bottom - C->Height(), Rect.Width() - M.Left - M.Right,
                 C->Height());
    Rect.Bottom -= C->Height() + M.Top + M.Bottom;
  }
  for (TControl* C : Collect(alLeft)) {
    TRect M = Margin(C);
    C->SetBounds(Rect.Left + M.Left, Rect.Top + M.Top, C->Width(), Rect.Height() - M.Top - M.Bottom);
    Rect.Left += C->Width() + M.Left + M.Right;
  }
  for (TControl* C : Collect(alRight)) {
    TRect M = Margin(C);
    C->SetBounds(Rect.Right - M.Right - C->Width(), Rect.Top + M.Top, C->Width(),
                 Rect.Height() - M.Top - M.Bottom);
    Rect.Right -= C->Width() + M.Left + M.Right;
  }
  // Rect is not reduced here, so several alClient controls share the same area. If the strips took
  // more than there was, the size comes out negative and SetBounds makes it 0.
  for (TControl* C : Collect(alClient)) {
    TRect M = Margin(C);
    C->SetBounds(Rect.Left + M.Left, Rect.Top + M.Top, Rect.Width() - M.Left - M.Right,
                 Rect.Height() - M.Top - M.Bottom);
  }
  TSize Size{ClientWidth(), ClientHeight()};
  for (TControl* C : FControls)
    if (C->Align() == alNone) C->AnchorToParent(Size);
}

// The background goes first, then the windowless children from the bottom up, so later ones draw
// over earlier ones. Each is clipped to its part of Damage, and one that lies outside it gets no
// WM_PAINT.
void TWinControl::PaintControls(HDC DC, const TRect& Damage) {
  draw::FillRect(DC, Damage, ColorToRGB(Color()));
  for (TControl* C : std::vector<TControl*>(FControls)) {
    if (IsWindowed(C) || !C->Visible()) continue;
    TRect Bounds = C->BoundsRect();
    TRect Clip = IntersectRect(Bounds, Damage);
    if (Clip.IsEmpty()) continue;
    draw::PushClip(DC, Clip, Point(Bounds.Left, Bounds.Top));
    try {
      C->Perform(WM_PAINT, reinterpret_cast<std::uintptr_t>(DC), 0);
    } catch (...) {
      // The clip is popped before the exception goes on, so that pushes and pops stay paired on
      // DC.
      draw::PopClip(DC);
      throw;
    }
    draw::PopClip(DC);
  }
}

void TWinControl::BoundsChanged(const TRect& OldBounds) {
  TControl::BoundsChanged(OldBounds);
  UpdateNativeChild();
  // Children are placed relative to this control, so a mere move needs no new layout.
  if (OldBounds.Width() != Width() || OldBounds.Height() != Height()) Realign();
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  // A child that follows the font assigns it, and that change runs through its own FontChanged, so
  // the new font reaches deeper levels as well.
  for (TControl* Child : FControls) Child->ParentFontChanged();
}
