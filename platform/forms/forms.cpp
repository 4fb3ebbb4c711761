#include "platform/forms/forms.h"

#include <algorithm>
#include <utility>

#include "platform/forms/hittest.h"
#include "platform/forms/screen.h"

namespace {

TEndProgramOnClose& EndProgramOnClose() {
  static TEndProgramOnClose Handler;
  return Handler;
}

Cardinal SizeKind(TWindowState State) {
  switch (State) {
    case wsMaximized: return SIZE_MAXIMIZED;
    case wsMinimized: return SIZE_MINIMIZED;
    default: return SIZE_RESTORED;
  }
}

TWindowState StateOfSizeKind(std::uintptr_t Kind) {
  switch (Kind) {
    case SIZE_MAXIMIZED: return wsMaximized;
    case SIZE_MINIMIZED: return wsMinimized;
    default: return wsNormal;
  }
}

Cardinal CommandFor(TWindowState State) {
  switch (State) {
    case wsMaximized: return SC_MAXIMIZE;
    case wsMinimized: return SC_MINIMIZE;
    default: return SC_RESTORE;
  }
}

}  // namespace

// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TTopLevelWindow(AOwner) {
  SetVisible(false);
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
}

TCustomForm::~TCustomForm() {
  Destroying();
  DestroyControls();
  FNativeWindow.reset();
}

void TCustomForm::ControlRemoved(TControl* Control) {
  if (FActiveControl == Control) FActiveControl = nullptr;
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (FWindowState == Value) return;
  if (Value == wsMinimized) FRestoreState = FWindowState;
  FWindowState = Value;
  FRestoring = Value == wsNormal;
  // A state the window manager reported is already in effect natively.
  if (!FHandlingNativeState && FNativeWindow && Visible()) FNativeWindow->SetState(Value);
  KeepRestoredInWorkArea();
}

// A normal rectangle that was right where the window was maximised or
// minimised may not fit where it comes back: on another monitor, or after
// the screen grew smaller or gained a panel. Its title bar or its lower edge
// would lie off the screen, where the user cannot reach them.
void TCustomForm::KeepRestoredInWorkArea() {
  if (!FRestoring || FWindowState != wsNormal || !FNativeWindow) return;
  const TRect Restored = BoundsRect();
  const TRect Fitted = FitInWorkArea(Restored, WorkAreaRect());
  if (Fitted != Restored) SetBounds(Fitted.Left, Fitted.Top, Fitted.Width(), Fitted.Height());
}

TRect TCustomForm::WorkAreaRect() const { return backend::Current().WorkArea(FNativeWindow.get()); }

void TCustomForm::SetModalState(bool Modal) {
  if (Modal) {
    FFormState.Include(fsModal);
    FModalResult = mrNone;
  } else {
    FFormState.Exclude(fsModal);
  }
}

void TCustomForm::Close() {
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  if (const TEndProgramOnClose& EndProgram = EndProgramOnClose(); EndProgram && EndProgram(this)) return;
  Hide();
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Visible() && Control && Control->CanFocus())
    Control->SetFocus();
  else
    FActiveControl = Control;
}

void TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  TWinControl* Old = FActiveControl;
  FActiveControl = Control;
  if (Old) Old->Perform(CM_EXIT, 0, 0);
  // An exit handler may have moved the focus elsewhere already.
  if (Control && FActiveControl == Control) Control->Perform(CM_ENTER, 0, 0);
}

void TCustomForm::SelectFirst() { SelectNext(nullptr, true); }

void TCustomForm::SelectNext(TWinControl* Current, bool Forward) {
  std::vector<TWinControl*> List = TabList();
  if (List.empty()) return;
  const int Count = static_cast<int>(List.size());
  auto Found = std::find(List.begin(), List.end(), Current);
  int Start = Found == List.end() ? (Forward ? Count - 1 : 0) : static_cast<int>(Found - List.begin());
  for (int Step = 1; Step <= Count; ++Step) {
    TWinControl* Candidate = List[((Start + (Forward ? Step : -Step)) % Count + Count) % Count];
    // A control whose native widget does not exist yet cannot hold the focus.
    if (Candidate->TabStop() && Candidate->HandleAllocated() && Candidate->CanFocus()) {
      if (Candidate != Current) Candidate->SetFocus();
      return;
    }
  }
}

bool TCustomForm::Active() const { return FActive; }

void TCustomForm::SetFocus() {
  if (FNativeWindow) FNativeWindow->Activate();
}

void TCustomForm::SetIcons(std::vector<TPixelBuffer> Icons) {
  if (FNativeWindow)
    FNativeWindow->SetIcons(Icons);
  else
    FIcons = std::move(Icons);
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style &= ~(WS_CHILD | WS_VISIBLE);
  Params.Style |= WS_CLIPCHILDREN;
  if (FBorderStyle == bsNone) Params.Style |= WS_POPUP;
}

void TCustomForm::CreateWnd() {
  // A form not yet placed by its position is made where its first showing
  // will place it, so that the window does not move as it is shown.
  if (!FPlaced && CentredByPosition()) FMadeAt = CentredBounds();
  const backend::TWindowParams Params{FHandle->Style, FHandle->ClassStyle, GetWindowText(),
                                      FMadeAt.value_or(BoundsRect())};
  FNativeWindow = backend::Current().CreateWindow(FHandle, Params);
  FNativeWindow->SetBackgroundColor(ColorToRGB(Color()));
  if (!FIcons.empty()) FNativeWindow->SetIcons(FIcons);
  FIcons.clear();
}

void TCustomForm::DestroyWnd() {
  FNativeWindow.reset();
  TWinControl::DestroyWnd();
}

void TCustomForm::BoundsChanged(const TRect& OldBounds) {
  TControl::BoundsChanged(OldBounds);
  if (FNativeWindow && !FApplyingNativeBounds) FNativeWindow->SetBounds(BoundsRect());
  if (OldBounds.Width() != Width() || OldBounds.Height() != Height())
    Perform(WM_SIZE, SizeKind(FWindowState), MakeLParam(Width(), Height()));
}

void TCustomForm::Resizing(TWindowState State) {
  if (!ComponentState().Contains(csDesigning)) FWindowState = State;
  Realign();
}

bool TCustomForm::CentredByPosition() const {
  return FPosition == poMainFormCenter || FPosition == poScreenCenter || FPosition == poDesktopCenter ||
         FPosition == poOwnerFormCenter;
}

TRect TCustomForm::CentredBounds() const {
  // Centred on the primary screen; C++ division truncates toward zero, so an
  // odd remainder leaves the extra pixel on the right or bottom.
  const TSize ScreenSize = Screen->Size();
  int L = (ScreenSize.cx - Width()) / 2;
  int T = (ScreenSize.cy - Height()) / 2;
  TRect Desktop = Screen->DesktopRect();
  L = std::max(L, Desktop.Left);
  T = std::max(T, Desktop.Top);
  return Bounds(L, T, Width(), Height());
}

void TCustomForm::PlaceByPosition() {
  FPlaced = true;
  const std::optional<TRect> MadeAt = std::exchange(FMadeAt, std::nullopt);
  if (!CentredByPosition()) return;
  const bool SizedAsMade = MadeAt && MadeAt->Width() == Width() && MadeAt->Height() == Height();
  const TRect Placed = SizedAsMade ? *MadeAt : CentredBounds();
  SetBounds(Placed.Left, Placed.Top, Placed.Width(), Placed.Height());
}

void TCustomForm::ShowNative() {
  if (!FPlaced) PlaceByPosition();
  HandleNeeded();
  FFormState.Include(fsVisible);
  FNativeWindow->SetBounds(BoundsRect());
  FNativeWindow->Show();
  UpdateNativeChildren();
  if (FWindowState != wsNormal) FNativeWindow->SetState(FWindowState);
  if (!FFormState.Contains(fsActivated)) {
    FFormState.Include(fsActivated);
    FNativeWindow->Activate();
    if (!FActiveControl) SelectFirst();
  }
}

void TCustomForm::DragByHitCode(int HitCode, TPoint Screen, std::uint32_t Time) {
  if (!FNativeWindow) return;
  FRestoring = false;
  // The window manager numbers the left button 1.
  switch (MeaningOfHitCode(HitCode).Area) {
    case THitArea::Caption: FNativeWindow->BeginMoveDrag(1, Screen, Time); break;
    case THitArea::Sizing: FNativeWindow->BeginResizeDrag(HitCode, 1, Screen, Time); break;
    default: break;
  }
}

void TCustomForm::PaintWindow(HDC DC, const TRect& Damage) {
  PaintControls(DC, Damage);
  Painted();
}

void TCustomForm::NativeConfigure(const TRect& ScreenBounds) {
  if (ScreenBounds == BoundsRect()) return;
  const bool Resized = ScreenBounds.Width() != Width() || ScreenBounds.Height() != Height();
  {
    TFlagScope Applying(FApplyingNativeBounds);
    SetBounds(ScreenBounds.Left, ScreenBounds.Top, ScreenBounds.Width(), ScreenBounds.Height());
  }
  // The first new size after a restore is the normal rectangle (the window
  // manager may report it before or after the state).
  if (Resized && FWindowState == wsNormal) {
    KeepRestoredInWorkArea();
    FRestoring = false;
  }
}

void TCustomForm::NativeWindowState(TWindowState State) {
  if (State == FWindowState) return;
  // A change the form did not ask for (window manager, keyboard, task bar)
  // goes through the same system command a program would send; a handler
  // that swallows it leaves the requested state, which the window takes back.
  {
    TFlagScope Handling(FHandlingNativeState);
    Perform(WM_SYSCOMMAND, CommandFor(State), 0);
  }
  if (FWindowState != State && FNativeWindow) FNativeWindow->SetState(FWindowState);
}

void TCustomForm::NativeActive(bool IsActive) { FActive = IsActive; }

void TCustomForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST: Message.Result = HTCLIENT; return;
    case WM_SYSCOMMAND:
      Message.Result = 0;
      switch (Message.WParam & 0xFFF0) {
        case SC_MAXIMIZE: SetWindowState(wsMaximized); break;
        case SC_MINIMIZE: SetWindowState(wsMinimized); break;
        case SC_RESTORE: SetWindowState(FWindowState == wsMinimized ? FRestoreState : wsNormal); break;
        case SC_CLOSE: Close(); break;
        default: break;
      }
      return;
    case WM_SIZE: Resizing(StateOfSizeKind(Message.WParam)); return;
    case CM_VISIBLECHANGED:
      if (Message.WParam) {
        ShowNative();
      } else {
        FFormState.Exclude(fsVisible);
        UpdateNativeChildren();
        if (FNativeWindow) FNativeWindow->Hide();
      }
      return;
    case CM_TEXTCHANGED:
      if (FNativeWindow) FNativeWindow->SetTitle(GetWindowText());
      break;
    case CM_COLORCHANGED:
      if (FNativeWindow) FNativeWindow->SetBackgroundColor(ColorToRGB(Color()));
      break;
    default: break;
  }
  TWinControl::WndProc(Message);
}

void SetEndProgramOnClose(TEndProgramOnClose Handler) { EndProgramOnClose() = std::move(Handler); }

TCustomForm* GetParentForm(const TControl* Control) {
  return Control ? dynamic_cast<TCustomForm*>(Control->TopLevelParent()) : nullptr;
}
