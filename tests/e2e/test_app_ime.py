"""Chinese through a real input method: ibus with its Pinyin engine in a
private D-Bus session. The input method takes the keys of a composition
before the field's key handlers see them; a composition that starts in a
field that shows its tip still hides the tip first, the preedit shows alone
in the field, and the committed text is the field's text, which the query
then carries. Both fields, from the start-up state (the keyword field has
the focus and shows its tip) and after Backspace brought the tip back."""

import unittest

from app_case import KEYWORD, SELLER, AppCase, harness, text_look, wait_for

PINYIN = "xiezi"
WORD = "鞋子"


class InputMethodTest(AppCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.ime = harness.InputMethod(cls.display, "libpinyin")
        cls.addClassCleanup(cls.ime.stop)

    def look(self, field):
        return text_look(self.shot(), field)

    def compose(self, field, name):
        """Types the Pinyin into the focused field, which shows its tip: while
        it composes, the field shows the preedit alone, in the text's black;
        Space commits the first candidate."""
        self.assertEqual(self.look(field), "grey", name)
        self.display.type_text(PINYIN)
        try:
            wait_for(lambda: self.look(field), "black", "%s while composing (the preedit without the tip)" % name)
        finally:
            self.save(self.shot(), "app-ime-%s.png" % name.replace(" ", "-"))
        self.display.key("space")

    def backspace_to_the_tip(self, field, name):
        """Deletes the two committed characters: the second Backspace finds
        one character left and brings the tip back."""
        wait_for(lambda: self.look(field), "black", "%s after the commit" % name)
        self.display.key("BackSpace", "BackSpace")
        wait_for(lambda: self.look(field), "grey", "%s after Backspace deleted its text" % name)

    def compose_into_both_fields(self):
        """The keyword field from the start-up state, then again after
        Backspace brought its tip back; then the same in the seller field."""
        self.compose(KEYWORD, "keyword at start-up")
        self.backspace_to_the_tip(KEYWORD, "keyword")
        self.compose(KEYWORD, "keyword after Backspace")
        # The seller field gets the focus by Tab, which hides its tip; a
        # Backspace in the empty field brings it back.
        self.display.key("Tab")
        wait_for(lambda: self.look(SELLER), "empty", "the seller field once it has the focus")
        self.display.key("BackSpace")
        wait_for(lambda: self.look(SELLER), "grey", "the seller field after Backspace")
        self.compose(SELLER, "seller after Backspace in the empty field")
        self.backspace_to_the_tip(SELLER, "seller")
        self.compose(SELLER, "seller after Backspace deleted its text")

    def test_pinyin_composes_into_both_fields_from_each_state(self):
        self.start(env=self.ime.env)
        self.compose_into_both_fields()
        wait_for(lambda: self.look(SELLER), "black", "the seller field after the commit")
        count = len(self.server.reports()) + 1
        self.display.key("Return")
        _, href = self.server.wait_for_report(count=count, timeout=60)
        self.assertEqual(href, harness.serialized_href(self.site + "/#username=%s&keyword=%s" % (WORD, WORD)))


if __name__ == "__main__":
    unittest.main(verbosity=2)
