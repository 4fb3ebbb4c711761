// Small types the kit's controls share: the mouse state a button tracks.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

// One element per thing the mouse can be doing to a control.
enum TMouseFlags : std::uint8_t { mfMouseOver, mfLButtonDown, mfRButtonDown };
// The set of them (bit n = element n).
using TMouseFlag = TSet<TMouseFlags>;
