// The controls a window draws itself (windowless controls), as assistive
// technology sees them, and their one action. A backend presents the items
// as accessible objects of its platform and asks for them again whenever it
// needs to (see inbound/accessibility.h); the class layer keeps no copy.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/accessibility.h"
#include "platform/controls/controls.h"

// The window's own visible windowless controls that have a role, in reading
// order (top to bottom, then left to right). A picture without a name is
// decoration, as an image with an empty alternative text is on the web, and
// is left out; so is a control of no size, and one that a visible windowed
// control covers whole.
std::vector<backend::TAccessibleItem> AccessibleItems(const TWinControl& Window);

// Clicks the item with Key the way a mouse click does (the left button goes
// down and up again over the middle of the control, as the control's own
// messages, so capture, pressed look and OnClick all happen as they would),
// but without moving the pointer. False, and nothing done, when Window has no
// such item now or the control is disabled.
bool AccessibleClick(TWinControl& Window, std::uintptr_t Key);
