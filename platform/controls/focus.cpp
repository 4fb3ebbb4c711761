// Focus, tab order and keys of windowed controls. The top-level window keeps
// which of its controls has the focus; a control asks it.
#include "platform/controls/controls.h"

#include <algorithm>

#include "platform/controls/toplevel.h"

// The place is looked up in the parent's FTabList at each call, so it shifts as siblings move; -1
// means no parent or not in the list.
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
  // Taken out before the clamp, so the size counts only the siblings: in a list of three, a Value
  // of 9 becomes 2, the last place.
  List.erase(It);
  Value = std::clamp(Value, 0, static_cast<int>(List.size()));
  List.insert(List.begin() + Value, this);
}

std::vector<TWinControl*> TWinControl::TabList() const { return FTabList; }

bool TWinControl::CanFocus() const {
  if (!TopLevelParent()) return false;
  // Starts at the control itself and climbs to the top, so one hidden or disabled ancestor is
  // enough to refuse the focus.
  for (const TControl* C = this; C; C = C->Parent())
    if (!C->Visible() || !C->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  TTopLevelWindow* Window = TopLevelParent();
  // Without a window, or for the window itself, the call does nothing; only a control that cannot
  // take the focus throws.
  if (!Window || Window == this) return;
  if (!CanFocus()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  // The window records the control even when it has no handle yet; native focus moves only if one
  // exists.
  Window->SetFocusedControl(this);
  if (HandleAllocated()) NativeFocus();
}

bool TWinControl::Focused() const {
  TTopLevelWindow* Window = TopLevelParent();
  return Window && Window != this && Window->ActiveControl() == this && Window->Active();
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
