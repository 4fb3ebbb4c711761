#include "platform/controls/accessibility.h"

#include <algorithm>

namespace {

std::uintptr_t KeyOf(const TControl* Control) { return reinterpret_cast<std::uintptr_t>(Control); }

// Windowed controls lie above every windowless one, so a visible one that
// holds a windowless control's whole rectangle hides it from the eye and
// from the mouse alike.
bool OutOfSight(const TWinControl& Window, const TControl& Control) {
  const TRect Bounds = Control.BoundsRect();
  for (int I = 0; I < Window.ControlCount(); ++I) {
    const TControl* Other = Window.Controls(I);
    if (IsWindowed(Other) && Other->Visible() && IntersectRect(Other->BoundsRect(), Bounds) == Bounds) return true;
  }
  return false;
}

// The controls behind AccessibleItems, in the same order.
std::vector<TControl*> Presented(const TWinControl& Window) {
  std::vector<TControl*> Controls;
  for (int I = 0; I < Window.ControlCount(); ++I) {
    TControl* Control = Window.Controls(I);
    if (IsWindowed(Control) || !Control->Visible()) continue;
    const TAccessibleRole Role = Control->AccessibleRole();
    if (Role == TAccessibleRole::None) continue;
    if (Role == TAccessibleRole::Image && Control->AccessibleName().empty()) continue;
    if (Control->BoundsRect().IsEmpty() || OutOfSight(Window, *Control)) continue;
    Controls.push_back(Control);
  }
  std::stable_sort(Controls.begin(), Controls.end(), [](const TControl* A, const TControl* B) {
    return A->Top() != B->Top() ? A->Top() < B->Top() : A->Left() < B->Left();
  });
  return Controls;
}

}  // namespace

std::vector<backend::TAccessibleItem> AccessibleItems(const TWinControl& Window) {
  std::vector<backend::TAccessibleItem> Items;
  for (const TControl* Control : Presented(Window)) {
    backend::TAccessibleItem Item;
    Item.Key = KeyOf(Control);
    Item.Role = Control->AccessibleRole();
    Item.Name = Control->AccessibleName();
    Item.Description = Control->Hint();
    Item.Bounds = Control->BoundsRect();
    Item.Enabled = Control->Enabled();
    Item.Clickable = Item.Role == TAccessibleRole::PushButton || Item.Role == TAccessibleRole::Link ||
                     static_cast<bool>(Control->OnClick);
    Items.push_back(std::move(Item));
  }
  return Items;
}

bool AccessibleClick(TWinControl& Window, std::uintptr_t Key) {
  const std::vector<TControl*> Controls = Presented(Window);
  const auto Found =
      std::find_if(Controls.begin(), Controls.end(), [Key](const TControl* Control) { return KeyOf(Control) == Key; });
  // The mouse reaches no disabled control either.
  if (Found == Controls.end() || !(*Found)->Enabled()) return false;
  TControl* Control = *Found;
  const std::intptr_t Middle = MakeLParam(Control->Width() / 2, Control->Height() / 2);
  Control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Middle);
  // A handler of the press may have freed the control; the release then has
  // no one to go to, as a real one would find nothing under the pointer.
  bool StillThere = false;
  for (int I = 0; I < Window.ControlCount() && !StillThere; ++I) StillThere = Window.Controls(I) == Control;
  if (StillThere) Control->Perform(WM_LBUTTONUP, 0, Middle);
  return true;
}
