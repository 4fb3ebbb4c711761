// The common controls, of which the program uses one, the tooltip control.
// They are loaded when the first tooltip control is made (as the pointer
// first comes over a window), rather than with the program: loading them
// registers some twenty window classes and sets up their theming, which a
// start would otherwise wait for.
#pragma once

#include "platform/win32/native.h"

namespace win32 {

// A tooltip control owned by Owner, made from the common controls of version
// 6 where the program carries their manifest, from the system's default
// version where it does not (a test program); null when none can be made.
WinHWND CreateToolTipControl(WinHWND Owner);

}  // namespace win32
