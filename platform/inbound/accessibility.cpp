#include "platform/inbound/accessibility.h"

#include "platform/base/eventguard.h"
#include "platform/controls/accessibility.h"
#include "platform/forms/forms.h"

namespace inbound {

namespace {

TCustomForm* FormOf(HWND Window) {
  return Window && Window->Control ? dynamic_cast<TCustomForm*>(Window->Control) : nullptr;
}

}  // namespace

std::vector<backend::TAccessibleItem> AccessibleItems(HWND Window) {
  std::vector<backend::TAccessibleItem> Items;
  if (TCustomForm* Form = FormOf(Window)) RunGuarded([&] { Items = ::AccessibleItems(*Form); });
  return Items;
}

bool AccessibleClick(HWND Window, std::uintptr_t Key) {
  bool Clicked = false;
  if (TCustomForm* Form = FormOf(Window)) RunGuarded([&] { Clicked = ::AccessibleClick(*Form, Key); });
  return Clicked;
}

}  // namespace inbound
