// The GTK backend's conversions that need no display: UTF-16 offsets against
// GTK's character offsets, virtual keys and typed characters, font CSS, the
// failures that WebKit's load errors stand for.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "platform/gtk/input.h"
#include "platform/gtk/text.h"
#include "platform/gtk/webkit/webpage.h"
#include "platform/base/messages.h"

using namespace gtk;

namespace {

// Value-initialising the event leaves the fields not set here zero or null, so a test sees just
// the type, key value and state it asked for. The type is a press; a test of a release overwrites
// it afterwards.
GdkEventKey KeyEvent(guint Keyval, guint State = 0) {
  GdkEventKey Event{};
  Event.type = GDK_KEY_PRESS;
  Event.keyval = Keyval;
  Event.state = State;
  return Event;
}

}  // namespace

TEST(GtkText, OffsetsCountSurrogatePairsAsTwoUnits) {
  // The literal is split before the b because b is a hexadecimal digit: written in one piece, the
  // escape \x80 would run on into it. The two halves are joined after their escapes are read.
  const std::string Text =
      "a\xF0\x9F\x98\x80"
      "b\xE7\xBA\xA2";  // a😀b红
  struct Case {
    int Chars;
    int Units;
  };
  // Both directions are checked against one table. Two characters, a and the emoji, make 1 + 2 = 3
  // UTF-16 units, although they take five bytes in the UTF-8 text.
  for (Case C : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 4}, Case{4, 5}}) {
    EXPECT_EQ(Utf16Offset(Text, C.Chars), C.Units) << C.Chars;
    EXPECT_EQ(CharOffset(Text, C.Units), C.Chars) << C.Units;
  }
  // Inside the pair rounds down to its start; past the end clamps.
  EXPECT_EQ(CharOffset(Text, 2), 1);
  EXPECT_EQ(CharOffset(Text, 99), 4);
  // The text holds four characters and five units, so the offset 99 comes back as 4 in one
  // direction and 5 in the other.
  EXPECT_EQ(Utf16Offset(Text, 99), 5);
}

// A shifted symbol answers with the key that bears it, so the exclamation mark gives '1', and a
// letter gives its capital in either case. A character without such a key answers with its own
// upper-case code, é (0xE9) as 0xC9. GDK writes other Unicode characters as 0x1000000 plus the
// code point, so 0x1007EA2 gives 0x7EA2, while 0x1F600 does not fit a 16-bit Word and gives 0.
TEST(GtkInput, VirtualKeysAreThoseOfAUsKeyboard) {
  struct Case {
    guint Keyval;
    Word Vk;
  };
  const Case Cases[] = {
      {GDK_KEY_a, 'A'},
      {GDK_KEY_Z, 'Z'},
      {GDK_KEY_7, '7'},
      {GDK_KEY_exclam, '1'},
      {GDK_KEY_BackSpace, VK_BACK},
      {GDK_KEY_ISO_Left_Tab, VK_TAB},
      {GDK_KEY_KP_Enter, VK_RETURN},
      {GDK_KEY_Control_R, VK_CONTROL},
      {GDK_KEY_Alt_L, VK_MENU},
      {GDK_KEY_Escape, VK_ESCAPE},
      {GDK_KEY_Page_Up, VK_PRIOR},
      {GDK_KEY_KP_Down, VK_DOWN},
      {GDK_KEY_Insert, VK_INSERT},
      {GDK_KEY_Delete, VK_DELETE},
      {GDK_KEY_Super_L, VK_LWIN},
      {GDK_KEY_Super_R, VK_RWIN},
      {GDK_KEY_F1, VK_F1},
      {GDK_KEY_F12, VK_F1 + 11},
      {GDK_KEY_KP_3, 99},
      {GDK_KEY_minus, 189},
      {GDK_KEY_period, 190},
      {GDK_KEY_bracketleft, 219},
      {GDK_KEY_quotedbl, 222},
      {GDK_KEY_space, VK_SPACE},
      {0x1007EA2, 0x7EA2},
      {GDK_KEY_eacute, 0xC9},
      {0x101F600, 0},
  };
  // The key value is printed in hexadecimal, so a failure can be looked up in the table and in
  // GDK's key list.
  for (const Case& C : Cases) EXPECT_EQ(VirtualKeyOfKeyval(C.Keyval), C.Vk) << std::hex << C.Keyval;
}

// Backspace, Return and Escape type control characters, while Tab, Delete and the arrows type
// nothing. Ctrl or Alt held turns a letter into a command, which types nothing either.
TEST(GtkInput, TypedCharactersFollowTheEdit) {
  struct Case {
    guint Keyval;
    guint State;
    // A string and not a single unit, because the emoji needs a surrogate pair. Empty means that
    // the key types nothing.
    std::u16string Chars;
  };
  const Case Cases[] = {
      {GDK_KEY_a, 0, u"a"},       {GDK_KEY_A, GDK_SHIFT_MASK, u"A"},  {GDK_KEY_BackSpace, 0, u"\b"},
      {GDK_KEY_Return, 0, u"\r"}, {GDK_KEY_Escape, 0, u"\x1b"},       {0x1007EA2, 0, u"红"},
      {0x101F600, 0, u"😀"},       {GDK_KEY_v, GDK_CONTROL_MASK, u""}, {GDK_KEY_x, GDK_MOD1_MASK, u""},
      {GDK_KEY_Tab, 0, u""},      {GDK_KEY_Delete, 0, u""},           {GDK_KEY_Left, 0, u""},
  };
  for (const Case& C : Cases) {
    const GdkEventKey Event = KeyEvent(C.Keyval, C.State);
    EXPECT_EQ(KeyChars(&Event), C.Chars) << std::hex << C.Keyval;
  }
}

// GDK reports the modifiers as they were just before the event. Pressing Shift therefore arrives
// without the Shift bit and releasing it arrives with the bit still set, and KeyShiftState has to
// correct the set by the event's own key.
TEST(GtkInput, AModifierKeyCountsAsHeldWhilePressed) {
  GdkEventKey Press = KeyEvent(GDK_KEY_Shift_L);
  EXPECT_TRUE(KeyShiftState(&Press).Contains(ssShift));
  GdkEventKey Release = KeyEvent(GDK_KEY_Shift_L, GDK_SHIFT_MASK);
  Release.type = GDK_KEY_RELEASE;
  EXPECT_FALSE(KeyShiftState(&Release).Contains(ssShift));
  GdkEventKey Letter = KeyEvent(GDK_KEY_a, GDK_CONTROL_MASK | GDK_BUTTON1_MASK);
  // The whole set is compared, so a stray extra member would fail too: the Control and first
  // button bits give exactly ssCtrl and ssLeft.
  EXPECT_EQ(KeyShiftState(&Letter), (TShiftState{ssCtrl, ssLeft}));
}

TEST(GtkText, FontCssMapsSongFacesAndPixelHeights) {
  TFontData Song;
  Song.Name = u"宋体";
  // A negative height is the character height in pixels, as in a Windows LOGFONT, so -12 must come
  // out as 12px.
  Song.Height = -12;
  Song.Charset = GB2312_CHARSET;
  // Three different components show a swapped byte order: RGB keeps red in the lowest byte, while
  // CSS writes red first.
  Song.Color = RGB(1, 2, 3);
  Song.Style = {fsBold};
  const std::string Css = CssFont(Song);
  EXPECT_NE(Css.find("font-family: \"AR PL UMing CN\", \"Noto Serif CJK SC\", \"Noto Sans CJK SC\", sans-serif;"),
            std::string::npos)
      << Css;
  EXPECT_NE(Css.find("font-size: 12px;"), std::string::npos) << Css;
  EXPECT_NE(Css.find("font-weight: bold;"), std::string::npos) << Css;
  EXPECT_NE(Css.find("color: #010203;"), std::string::npos) << Css;

  TFontData Quoted;
  // The quotation mark inside the name must come out escaped. Unescaped it would end the CSS
  // string, and the rest of the name would be read as rules.
  Quoted.Name = u"Evil\"; } * { color: red";
  EXPECT_EQ(CssFontFamilies(Quoted), "\"Evil\\\"; } * { color: red\", sans-serif");
}

TEST(GtkWebPage, LoadErrorsMapToWhatFailed) {
  struct Case {
    GQuark Domain;
    int Code;
    // Empty for an error after which no failure is reported, so the comparison below tells that
    // apart from lfOther.
    std::optional<TLoadFailure> Failure;
  };
  const Case Cases[] = {
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, lfRefused},
      {G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, lfUnreachable},
      {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, lfUnreachable},
      {G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, lfNameNotResolved},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, lfTimedOut},
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, lfOther},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, lfNameNotResolved},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, lfNameNotResolved},
      {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, lfTlsFailure},
      {G_TLS_ERROR, G_TLS_ERROR_HANDSHAKE, lfTlsFailure},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, lfOther},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, lfOther},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, lfOther},
      // A load another one replaced, one that became a download: nothing to show.
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, std::nullopt},
      {G_IO_ERROR, G_IO_ERROR_CANCELLED, std::nullopt},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, std::nullopt},
      {WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD, std::nullopt},
  };
  for (const Case& C : Cases) {
    // WebKit hands the error over with its domain made from the domain's name.
    GError* Error = g_error_new_literal(g_quark_from_string(g_quark_to_string(C.Domain)), C.Code, "failed");
    EXPECT_EQ(LoadFailureOf(Error), C.Failure) << g_quark_to_string(C.Domain) << " " << C.Code;
    // The test made the error and frees it, so LoadFailureOf must leave it alive.
    g_error_free(Error);
  }
}
