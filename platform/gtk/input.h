// Translation of GDK input into the terms of the class layer: virtual keys,
// characters, shift states and mouse buttons.
#pragma once

#include <gdk/gdk.h>
#include <glib.h>

#include <string>

#include "platform/inbound/inbound.h"
#include "platform/base/types.h"

namespace gtk {

// The Windows virtual key of a key symbol as a US keyboard would report it:
// letters and digits by their upper-case code, punctuation by its OEM key,
// named keys by their VK_ code; another character by its upper-case code
// point when that fits in 16 bits, anything else 0.
Word VirtualKeyOfKeyval(guint Keyval);
// The virtual key of a key event: the key symbol the key gives without
// Shift (so Shift+1 is the "1" key, as on Windows), keypad digits as the
// Num Lock state says.
Word VirtualKey(const GdkEventKey* Event);
// The characters a key event types as the edit's key-press handlers see them
// (UTF-16; two units for a character outside the BMP): Backspace 8, Return 13,
// Escape 27, printable characters; nothing while Ctrl or Alt is held, nothing
// for Tab, Delete or other command keys.
std::u16string KeyChars(const GdkEventKey* Event);
// The shift state of an input event; a key event of a modifier key counts
// that modifier as already down (on press) or up (on release), as on Windows.
TShiftState ShiftState(guint State);
TShiftState KeyShiftState(const GdkEventKey* Event);
TMouseButton MouseButton(guint Button);
// True when this press is the second of a double click, whose GDK_2BUTTON_PRESS
// follows it in the queue: the class layer gets the double click in its place.
bool IsSecondPressOfDoubleClick(const GdkEventButton* Event);

}  // namespace gtk
