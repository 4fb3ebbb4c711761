// Layout: alignment (with margins) and anchors. A parent lays out its aligned
// children edge by edge, then moves its anchored ones with its client size.
#include "platform/controls/controls.h"

#include <algorithm>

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

void TControl::MarginsChanged(TObject*) {
  if (FAlignWithMargins) RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::RequestAlign() {
  if (FParent) FParent->Realign();
}

void TControl::UpdateAnchorRules() {
  // Bounds and parent size are stored as a pair: AnchorToParent measures the whole change from
  // this moment, not from the last resize, so the two must be taken together.
  FAnchorBounds = BoundsRect();
  if (FParent) FAnchorParentSize = TSize{FParent->ClientWidth(), FParent->ClientHeight()};
}

void TControl::AnchorToParent(TSize NewParentSize) {
  // Aligned controls are placed by AlignControls instead, and a stored size of zero by zero gives
  // no base to measure from.
  if (FAlign != alNone || (FAnchorParentSize.cx == 0 && FAnchorParentSize.cy == 0)) return;
  const TRect& R = FAnchorBounds;
  int DX = NewParentSize.cx - FAnchorParentSize.cx;
  int DY = NewParentSize.cy - FAnchorParentSize.cy;
  int L = R.Left;
  int W = R.Width();
  // With the parent going from 200 to 260 wide, DX is 60: anchored left and right, the control
  // grows by 60; right only, it moves by 60; left only, it stays; with neither, it moves by 30.
  // The vertical half below works the same way.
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

void TWinControl::Realign() {
  // Placing the children may ask for another layout of this parent; the flag makes such a nested
  // call return at once instead of recursing.
  if (FControlState.Contains(TControlStateItem::csAligning)) return;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  FControlState.Include(TControlStateItem::csAligning);
  try {
    TRect Client = ClientRect();
    AdjustClientRect(Client);
    AlignControls(nullptr, Client);
  } catch (...) {
    // Without this, an exception would leave the flag set and every later Realign would do
    // nothing.
    FControlState.Exclude(TControlStateItem::csAligning);
    throw;
  }
  FControlState.Exclude(TControlStateItem::csAligning);
}

// Each aligned control takes its strip from Rect, and the next one gets what is left, so the order
// of the loops matters: top and bottom span the full width, left and right only the height between
// them. In 300 by 200, a top control 30 high and a left one 80 wide, without margins, leave the
// client control 220 by 170 at (80, 30).
void TWinControl::AlignControls(TControl*, TRect& Rect) {
  // The TRect holds four distances here, not a rectangle; all are zero when margins are off.
  auto Margin = [](TControl* C) {
    if (!C->AlignWithMargins()) return TRect{};
    return TRect{C->Margins()->Left(), C->Margins()->Top(), C->Margins()->Right(), C->Margins()->Bottom()};
  };
  auto Collect = [&](TAlign Kind) {
    std::vector<TControl*> List;
    // Hidden controls give up their space, except at design time, when they are laid out as well.
    for (TControl* C : FControls)
      if (C->Align() == Kind && (C->Visible() || C->ComponentState().Contains(csDesigning))) List.push_back(C);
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
    // The height is read again after SetBounds, so the next control starts below the height this
    // one really has.
    Rect.Top += C->Height() + M.Top + M.Bottom;
  }
  for (TControl* C : Collect(alBottom)) {
    TRect M = Margin(C);
    // With Rect.Bottom at 200, a height of 20 and margins of 3, the top is 177 and the next
    // control's space ends at 174.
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
    C->SetBounds(Rect.Right - M.Right - C->Width(), Rect.Top + M.Top, C->Width(), Rect.Height() - M.Top - M.Bottom);
    Rect.Right -= C->Width() + M.Left + M.Right;
  }
  // Rect is not reduced here, so several alClient controls would all get the same area.
  for (TControl* C : Collect(alClient)) {
    TRect M = Margin(C);
    C->SetBounds(Rect.Left + M.Left, Rect.Top + M.Top, Rect.Width() - M.Left - M.Right,
                 Rect.Height() - M.Top - M.Bottom);
  }
  // Anchors work from the whole client size, the measure UpdateAnchorRules stored, and not from
  // what the aligned controls left in Rect.
  TSize Size{ClientWidth(), ClientHeight()};
  for (TControl* C : FControls)
    if (C->Align() == alNone) C->AnchorToParent(Size);
}
