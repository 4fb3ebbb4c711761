"""Chinese through a real input method into the Windows program under Wine:
ibus with its Pinyin engine, which Wine's X11 driver reaches over XIM
(ibus-daemon --xim, XMODIFIERS=@im=ibus). Pinyin typed into both fields,
from the start-up state (the keyword field has the focus and shows its tip)
and after Backspace brought the tip back, commits Chinese text, which the
query hands to the default browser.

While composing, Wine shows nothing in the field and leaves its tip until
the commit (a plain EDIT control does the same under Wine), so only the
committed text is checked here; that the start of a composition hides the
tip is checked through the Windows message path in the unit tests
(tests/unit/platform/win32/)."""

import unittest

from app_case import KEYWORD, SELLER, harness, text_look, wait_for
from wine_case import WineAppCase

# Pinyin and the first candidate the engine offers for it.
KEYWORD_PINYIN, KEYWORD_WORD = "xiezi", "鞋子"
SELLER_PINYIN, SELLER_WORD = "dianpu", "店铺"


class WineInputMethodTest(WineAppCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.ime = harness.InputMethod(cls.display, "libpinyin")
        cls.addClassCleanup(cls.ime.stop)

    def look(self, field):
        return text_look(self.shot(), field)

    def compose(self, field, pinyin, name):
        """Types the Pinyin into the focused field, which shows its tip, and
        commits the first candidate with Space: the field then shows black
        text in place of the tip."""
        self.assertEqual(self.look(field), "grey", name)
        self.display.type_text(pinyin)
        self.display.key("space")
        try:
            wait_for(lambda: self.look(field), "black", "%s after the commit" % name)
        finally:
            self.save(self.shot(), "wine-ime-%s.png" % name.replace(" ", "-"))

    def backspace_to_the_tip(self, field, name):
        """Deletes the two committed characters: the second Backspace finds
        one character left and brings the tip back."""
        self.display.key("BackSpace", "BackSpace")
        wait_for(lambda: self.look(field), "grey", "%s after Backspace deleted its text" % name)

    def test_pinyin_commits_into_both_fields_from_each_state(self):
        self.start(env=dict(self.ime.env, XMODIFIERS="@im=ibus"))
        self.compose(KEYWORD, KEYWORD_PINYIN, "keyword at start-up")
        self.backspace_to_the_tip(KEYWORD, "keyword")
        self.compose(KEYWORD, KEYWORD_PINYIN, "keyword after Backspace")
        # The seller field gets the focus by Tab, which hides its tip; a
        # Backspace in the empty field brings it back.
        self.display.key("Tab")
        wait_for(lambda: self.look(SELLER), "empty", "the seller field once it has the focus")
        self.display.key("BackSpace")
        wait_for(lambda: self.look(SELLER), "grey", "the seller field after Backspace")
        self.compose(SELLER, SELLER_PINYIN, "seller after Backspace in the empty field")
        self.backspace_to_the_tip(SELLER, "seller")
        self.compose(SELLER, SELLER_PINYIN, "seller after Backspace deleted its text")

        count = len(self.opened_addresses()) + 1
        self.display.key("Return")
        harness.wait_until(lambda: len(self.opened_addresses()) >= count, timeout=60,
                           message="the default browser got no address")
        self.assertEqual(self.opened_addresses()[count - 1],
                         harness.serialized_href(self.site + "/#username=%s&keyword=%s" % (SELLER_WORD, KEYWORD_WORD)))


if __name__ == "__main__":
    unittest.main(verbosity=2)
