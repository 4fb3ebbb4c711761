// The entry points through which a backend's accessibility layer asks about
// the controls a top-level window draws itself and acts on them for
// assistive technology (see controls/accessibility.h for what they answer).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/backend/accessibility.h"
#include "platform/backend/backend.h"

namespace inbound {

// Empty for a handle that is not a top-level window.
std::vector<backend::TAccessibleItem> AccessibleItems(HWND Window);
// A click on the item with Key, delivered as the control's mouse messages; an
// exception from a handler goes to the application's error box. False when
// the window has no such enabled item now.
bool AccessibleClick(HWND Window, std::uintptr_t Key);
// The value of the edit with this handle (TCustomEdit::AccessibleValue):
// what the user typed, never a tip; none for a field whose text is not read
// out, and for a handle that is no edit's.
std::optional<String> AccessibleValue(HWND Edit);

}  // namespace inbound
