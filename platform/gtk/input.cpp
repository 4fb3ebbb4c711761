/*
 * Turns GDK events into virtual keys, UTF-16 characters and shift states, without keeping state
 * between calls. A key event takes two separate routes: VirtualKey asks the keymap for the
 * unshifted symbol and looks that up through VirtualKeyOfKeyval, while KeyChars works from the
 * symbol the event really typed. The shift state comes from the event's modifier bits, corrected
 * by KeyShiftState when the key is itself a modifier.
 */
#include "platform/gtk/input.h"

#include <gdk/gdkkeysyms.h>

#include "platform/base/messages.h"

namespace gtk {

namespace {

// Several symbols may share one virtual key, as both Shift keys do, but a symbol should appear
// once, since the lookup stops at the first match.
struct TKeyvalVk {
  guint Keyval;
  Word Vk;
};

// Named keys, the keypad and the OEM punctuation keys of a US keyboard.
constexpr TKeyvalVk NamedKeys[] = {
    {GDK_KEY_BackSpace, VK_BACK},
    {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_KP_Tab, VK_TAB},
    {GDK_KEY_Clear, 12},
    {GDK_KEY_KP_Begin, 12},
    {GDK_KEY_Return, VK_RETURN},
    {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_ISO_Enter, VK_RETURN},
    {GDK_KEY_Shift_L, VK_SHIFT},
    {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL},
    {GDK_KEY_Control_R, VK_CONTROL},
    {GDK_KEY_Alt_L, VK_MENU},
    {GDK_KEY_Alt_R, VK_MENU},
    {GDK_KEY_Meta_L, VK_MENU},
    {GDK_KEY_Meta_R, VK_MENU},
    {GDK_KEY_ISO_Level3_Shift, VK_MENU},
    {GDK_KEY_Pause, 19},
    {GDK_KEY_Caps_Lock, 20},
    {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_KP_Space, VK_SPACE},
    {GDK_KEY_Page_Up, VK_PRIOR},
    {GDK_KEY_KP_Page_Up, VK_PRIOR},
    {GDK_KEY_Page_Down, VK_NEXT},
    {GDK_KEY_KP_Page_Down, VK_NEXT},
    {GDK_KEY_End, VK_END},
    {GDK_KEY_KP_End, VK_END},
    {GDK_KEY_Home, VK_HOME},
    {GDK_KEY_KP_Home, VK_HOME},
    {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_KP_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},
    {GDK_KEY_KP_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},
    {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_KP_Down, VK_DOWN},
    {GDK_KEY_Print, 44},
    {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_KP_Insert, VK_INSERT},
    {GDK_KEY_Delete, VK_DELETE},
    {GDK_KEY_KP_Delete, VK_DELETE},
    {GDK_KEY_Super_L, VK_LWIN},
    {GDK_KEY_Super_R, VK_RWIN},
    {GDK_KEY_Menu, 93},
    {GDK_KEY_KP_Multiply, 106},
    {GDK_KEY_KP_Add, 107},
    {GDK_KEY_KP_Separator, 108},
    {GDK_KEY_KP_Subtract, 109},
    {GDK_KEY_KP_Decimal, 110},
    {GDK_KEY_KP_Divide, 111},
    {GDK_KEY_Num_Lock, 144},
    {GDK_KEY_Scroll_Lock, 145},
    {GDK_KEY_semicolon, 186},
    {GDK_KEY_colon, 186},
    {GDK_KEY_equal, 187},
    {GDK_KEY_plus, 187},
    {GDK_KEY_comma, 188},
    {GDK_KEY_less, 188},
    {GDK_KEY_minus, 189},
    {GDK_KEY_underscore, 189},
    {GDK_KEY_period, 190},
    {GDK_KEY_greater, 190},
    {GDK_KEY_slash, 191},
    {GDK_KEY_question, 191},
    {GDK_KEY_grave, 192},
    {GDK_KEY_asciitilde, 192},
    {GDK_KEY_bracketleft, 219},
    {GDK_KEY_braceleft, 219},
    {GDK_KEY_backslash, 220},
    {GDK_KEY_bar, 220},
    {GDK_KEY_bracketright, 221},
    {GDK_KEY_braceright, 221},
    {GDK_KEY_apostrophe, 222},
    {GDK_KEY_quotedbl, 222},
};

// The shifted symbols of the digit row share the digit's key.
constexpr guint ShiftedDigits[] = {
    GDK_KEY_parenright, GDK_KEY_exclam,      GDK_KEY_at,        GDK_KEY_numbersign, GDK_KEY_dollar,
    GDK_KEY_percent,    GDK_KEY_asciicircum, GDK_KEY_ampersand, GDK_KEY_asterisk,   GDK_KEY_parenleft,
};

// Mask is written only when the result is true, so the caller must test the result before using
// it.
bool IsModifierKeyval(guint Keyval, guint& Mask) {
  switch (Keyval) {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: Mask = GDK_SHIFT_MASK; return true;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: Mask = GDK_CONTROL_MASK; return true;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R: Mask = GDK_MOD1_MASK; return true;
    default: return false;
  }
}

}  // namespace

// Contiguous ranges are handled by offset before the tables are searched: c gives 'A' + 2 = 67,
// keypad 5 gives 96 + 5 = 101, and F5 gives VK_F1 + 4.
Word VirtualKeyOfKeyval(guint Keyval) {
  if (Keyval >= GDK_KEY_a && Keyval <= GDK_KEY_z) return static_cast<Word>('A' + (Keyval - GDK_KEY_a));
  if (Keyval >= GDK_KEY_A && Keyval <= GDK_KEY_Z) return static_cast<Word>('A' + (Keyval - GDK_KEY_A));
  if (Keyval >= GDK_KEY_0 && Keyval <= GDK_KEY_9) return static_cast<Word>('0' + (Keyval - GDK_KEY_0));
  if (Keyval >= GDK_KEY_KP_0 && Keyval <= GDK_KEY_KP_9) return static_cast<Word>(96 + (Keyval - GDK_KEY_KP_0));
  if (Keyval >= GDK_KEY_F1 && Keyval <= GDK_KEY_F24) return static_cast<Word>(VK_F1 + (Keyval - GDK_KEY_F1));
  for (const TKeyvalVk& K : NamedKeys)
    if (K.Keyval == Keyval) return K.Vk;
  // The position in the table is the digit: the at sign is at index 2 and gives the code of '2',
  // and the right parenthesis at index 0 gives that of '0'.
  for (int Digit = 0; Digit < 10; ++Digit)
    if (ShiftedDigits[Digit] == Keyval) return static_cast<Word>('0' + Digit);
  // A character without a key of its own on a US keyboard (a letter of
  // another script, or a symbol a remapped key types): its code point, never
  // an ASCII value, which would collide with a command key's code.
  gunichar Char = gdk_keyval_to_unicode(Keyval);
  // A symbol with no Unicode character converts to 0 and leaves here as well.
  if (Char < 0x80) return 0;
  Char = g_unichar_toupper(Char);
  // For example, the Cyrillic letter U+044F is raised to U+042F and returned as 0x042F. A code
  // point above 0xFFFF would be cut short in a Word, so it gives 0.
  return Char <= 0xFFFF ? static_cast<Word>(Char) : 0;
}

Word VirtualKey(const GdkEventKey* Event) {
  guint Base = 0;
  GdkKeymap* Keymap = gdk_keymap_get_for_display(gdk_window_get_display(Event->window));
  // Only the Num Lock bit is passed on, so Shift and Caps Lock cannot change the symbol, yet the
  // keypad still tells digits from navigation keys. The group keeps the lookup in the keyboard
  // layout the event was typed in.
  const auto Lock = static_cast<GdkModifierType>(Event->state & GDK_MOD2_MASK);
  // When the keymap has no symbol for this hardware key, the one in the event stands in for it.
  if (!gdk_keymap_translate_keyboard_state(Keymap, Event->hardware_keycode, Lock, Event->group, &Base, nullptr, nullptr,
                                           nullptr) ||
      Base == GDK_KEY_VoidSymbol)
    Base = Event->keyval;
  Word Vk = VirtualKeyOfKeyval(Base);
  // The unshifted symbol may have no virtual key while the typed one has, so the typed one gets a
  // second try before 0 is returned.
  return Vk ? Vk : VirtualKeyOfKeyval(Event->keyval);
}

std::u16string KeyChars(const GdkEventKey* Event) {
  // With Ctrl or Alt held the key is a command, and this test comes first so that even Backspace,
  // Return and Escape then type nothing.
  if (Event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return {};
  switch (Event->keyval) {
    case GDK_KEY_BackSpace: return u"\b";
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: return u"\r";
    case GDK_KEY_Escape: return u"\x1b";
    default: break;
  }
  gunichar Char = gdk_keyval_to_unicode(Event->keyval);
  // Symbols without a character convert to 0 and are dropped here together with control codes and
  // DEL.
  if (Char < 0x20 || Char == 0x7F) return {};
  if (Char <= 0xFFFF) return std::u16string(1, static_cast<char16_t>(Char));
  Char -= 0x10000;
  // The subtraction leaves a 20-bit value, whose upper and lower ten bits go into the two
  // surrogates. U+1F600 becomes 0xF600, which gives 0xD83D and 0xDE00.
  return {static_cast<char16_t>(0xD800 + (Char >> 10)), static_cast<char16_t>(0xDC00 + (Char & 0x3FF))};
}

// Bits not tested here, such as Caps Lock and Num Lock, leave no trace in the result.
TShiftState ShiftState(guint State) {
  TShiftState Shift;
  if (State & GDK_SHIFT_MASK) Shift.Include(ssShift);
  if (State & GDK_CONTROL_MASK) Shift.Include(ssCtrl);
  if (State & GDK_MOD1_MASK) Shift.Include(ssAlt);
  if (State & GDK_BUTTON1_MASK) Shift.Include(ssLeft);
  if (State & GDK_BUTTON2_MASK) Shift.Include(ssMiddle);
  if (State & GDK_BUTTON3_MASK) Shift.Include(ssRight);
  return Shift;
}

TShiftState KeyShiftState(const GdkEventKey* Event) {
  guint State = Event->state;
  guint Mask = 0;
  // GDK reports the modifiers as they were just before the event. Pressing Shift alone arrives
  // without the Shift bit, which is added here, and its release arrives with the bit still set,
  // which is removed.
  if (IsModifierKeyval(Event->keyval, Mask)) {
    if (Event->type == GDK_KEY_PRESS)
      State |= Mask;
    else
      State &= ~Mask;
  }
  return ShiftState(State);
}

// GDK numbers the middle button 2 and the right button 3; any other number counts as left.
TMouseButton MouseButton(guint Button) {
  switch (Button) {
    case 2: return mbMiddle;
    case 3: return mbRight;
    default: return mbLeft;
  }
}

bool IsSecondPressOfDoubleClick(const GdkEventButton* Event) {
  if (Event->type != GDK_BUTTON_PRESS) return false;
  // Peeking returns a copy and leaves the event in the queue, so the copy has to be freed here and
  // the double click is still delivered later. With an empty queue the press counts as an ordinary
  // one.
  GdkEvent* Next = gdk_event_peek();
  if (!Next) return false;
  // Window and button must both match, or a double click meant for another window or button would
  // swallow this press.
  const bool Double =
      Next->type == GDK_2BUTTON_PRESS && Next->button.window == Event->window && Next->button.button == Event->button;
  gdk_event_free(Next);
  return Double;
}

}  // namespace gtk
