/*
 * Answers a backend's accessibility layer by window handle. Each entry point finds the form or
 * edit behind the handle and asks it under RunGuarded. The result starts out empty, false or none,
 * and stays so when the handle does not fit or the call throws.
 */
#include "platform/inbound/accessibility.h"

#include "platform/base/eventguard.h"
#include "platform/controls/accessibility.h"
#include "platform/controls/stdctrls.h"
#include "platform/forms/forms.h"

namespace inbound {

namespace {

TCustomForm* FormOf(HWND Window) {
  // The cast gives null for a windowed control such as an edit, so its handle yields no items and
  // no click.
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

std::optional<String> AccessibleValue(HWND Edit) {
  std::optional<String> Value;
  if (auto* Control = Edit ? dynamic_cast<TCustomEdit*>(Edit->Control) : nullptr)
    RunGuarded([&] { Value = Control->AccessibleValue(); });
  return Value;
}

}  // namespace inbound
