// A windowed control's children: the list they are kept in (creation order,
// which is also their order from the bottom up), inserting and removing them,
// and which of them lies under a point.
#include "platform/controls/controls.h"

#include <algorithm>

#include "platform/controls/capture.h"
#include "platform/controls/toplevel.h"

// A freed child takes itself off FControls in its own destructor, by SetParent(nullptr) and
// RemoveControl, and that is what ends the loop. Taking the last one each time spares the list any
// shifting.
void TWinControl::DestroyControls() {
  // Children go first: their native widgets live inside this one's.
  while (!FControls.empty()) TComponent::Free(FControls.back());
}

void TWinControl::InsertControl(TControl* AControl) {
  FControls.push_back(AControl);
  // FParent has to be set before the steps below: ParentFontChanged, UpdateAnchorRules and
  // Invalidate all work through it.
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
  // Invalidate reaches the window through FParent, so the area must be marked before FParent is
  // cleared below.
  if (!IsWindowed(AControl)) AControl->Invalidate();
  FControls.erase(It);
  // The search compares addresses and needs no cast, so it also finds a control that is already in
  // ~TControl, where dynamic_cast no longer sees a TWinControl.
  auto Tab = std::find(FTabList.begin(), FTabList.end(), AControl);
  if (Tab != FTabList.end()) FTabList.erase(Tab);
  AControl->FParent = nullptr;
  ForgetMouseControl(AControl);
  if (TTopLevelWindow* Window = TopLevelParent()) Window->ControlRemoved(AControl);
  if (AControl->FAlign != alNone && !ComponentState().Contains(csDestroying)) Realign();
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& Siblings = FParent->FControls;
  auto It = std::find(Siblings.begin(), Siblings.end(), this);
  if (It == Siblings.end()) return;
  Siblings.erase(It);
  // The end of the list is the top. FTabList is left as it is, so raising a control does not
  // change the tab order.
  Siblings.push_back(this);
  if (auto* Windowed = dynamic_cast<TWinControl*>(this)) {
    if (auto* Native = Windowed->NativeChildWidget()) Native->BringToFront();
  } else {
    Invalidate();
  }
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls, bool AllLevels) const {
  auto Accepts = [&](TControl* C) {
    if (!C->Visible() && !C->ComponentState().Contains(csDesigning)) return false;
    if (!AllowDisabled && !C->Enabled()) return false;
    if (!C->BoundsRect().Contains(Pos)) return false;
    TPoint Local = Point(Pos.X - C->Left(), Pos.Y - C->Top());
    // A control can let a point through by answering 0, and the search then goes on to what lies
    // beneath. For Pos (50, 40) and a control at (30, 25) it is asked about (20, 15).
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
