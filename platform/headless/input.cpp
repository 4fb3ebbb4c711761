/*
 * Builds the input that the headless natives send: mouse events packed into one record for
 * inbound, and the key and shift state behind a typed character.
 */
#include "platform/headless/input.h"

namespace headless {

TShiftState HeldButton(TMouseButton Button) {
  return {Button == mbLeft ? ssLeft : Button == mbRight ? ssRight : ssMiddle};
}

void SendMouse(HWND Target, inbound::MouseAction Action, TPoint Client, TMouseButton Button, TShiftState Shift,
               TPoint Screen, std::uint32_t Time) {
  inbound::MouseInput Input;
  Input.Action = Action;
  Input.Button = Button;
  Input.Client = Client;
  Input.Screen = Screen;
  Input.Shift = Shift;
  Input.Time = Time;
  inbound::Mouse(Target, Input);
}

TTypedKey TypedKey(char16_t Char) {
  // 'b' and 'B' both give key 'B'; only the capital adds ssShift.
  if (Char >= u'a' && Char <= u'z') return {static_cast<Word>(Char - u'a' + 'A'), {}};
  if (Char >= u'A' && Char <= u'Z') return {static_cast<Word>(Char), {ssShift}};
  if ((Char >= u'0' && Char <= u'9') || Char == u' ') return {static_cast<Word>(Char), {}};
  // No key is worked out for other characters, such as punctuation.
  return {};
}

}  // namespace headless
