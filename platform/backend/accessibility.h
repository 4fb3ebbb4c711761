// What assistive technology (a screen reader) is told about the controls a
// window draws itself, which have no native widget to speak for them: the
// roles the class layer gives them, and the description of one such control
// that a backend presents as an accessible object of its platform.
#pragma once

#include <cstdint>

#include "platform/base/strings.h"
#include "platform/base/types.h"

// None: decoration, not presented at all.
enum class TAccessibleRole { None, Label, PushButton, Link, Image };

namespace backend {

struct TAccessibleItem {
  // Stands for the control while it exists; opaque to the backend.
  std::uintptr_t Key = 0;
  TAccessibleRole Role = TAccessibleRole::None;
  String Name;
  // Longer help, such as the control's hint.
  String Description;
  // In the window's client coordinates.
  TRect Bounds;
  bool Enabled = true;
  // Whether a click does anything: buttons and links, and whatever else has
  // a click handler.
  bool Clickable = false;
  friend bool operator==(const TAccessibleItem&, const TAccessibleItem&) = default;
};

}  // namespace backend
