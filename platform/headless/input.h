// The user's input as tests perform it, in the terms a native backend hands
// to inbound: pointer events with the buttons they hold, and the key and
// shift state a typed character comes with. The user's actions themselves
// are the natives' (a window's pointer and window manager, an edit's keys,
// text and pointer); they reach the class layer through here.
#pragma once

#include <cstdint>

#include "platform/inbound/inbound.h"

namespace headless {

// The shift state of Button held down.
TShiftState HeldButton(TMouseButton Button);

// Hands a pointer event at Client (Target's coordinates) to the class layer,
// with the screen point and time stamp a native event carries.
void SendMouse(HWND Target, inbound::MouseAction Action, TPoint Client, TMouseButton Button = mbLeft,
               TShiftState Shift = {}, TPoint Screen = {}, std::uint32_t Time = 0);

// The key a character is typed with on a US keyboard: a letter's by its
// capital, with Shift for a capital; digits and space by their own code;
// none (0) for any other character.
struct TTypedKey {
  Word Key = 0;
  TShiftState Shift;
};
TTypedKey TypedKey(char16_t Char);

}  // namespace headless
