"""Chinese through a real input method into the Windows program under Wine:
ibus with its Pinyin engine, which Wine's X11 driver reaches over XIM
(ibus-daemon --xim, XMODIFIERS=@im=ibus). Pinyin typed into both fields,
from the start-up state (the keyword field has the focus and shows its tip)
and after Backspace brought the tip back, commits Chinese text, which the
query hands to the default browser. The steps are the Linux test's
(test_app_ime), with another word in each field.

While composing, Wine shows nothing in the field and leaves its tip until
the commit (a plain EDIT control does the same under Wine), so only the
committed text is checked here; that the start of a composition hides the
tip is checked through the Windows message path in the unit tests
(tests/unit/platform/win32/)."""

import unittest

import test_app_ime
from app_case import KEYWORD, SELLER, harness, wait_for
from wine_case import WineAppCase

# Each field's Pinyin and the first candidate the engine offers for it.
PINYIN = {KEYWORD: ("xiezi", "鞋子"), SELLER: ("dianpu", "店铺")}


class WineInputMethodTest(WineAppCase, test_app_ime.InputMethodTest):
    def compose(self, field, name):
        """Types the field's Pinyin into it while it shows its tip, and
        commits the first candidate with Space: the field then shows black
        text in place of the tip."""
        self.assertEqual(self.look(field), "grey", name)
        self.display.type_text(PINYIN[field][0])
        self.display.key("space")
        try:
            wait_for(lambda: self.look(field), "black", "%s after the commit" % name)
        finally:
            self.save(self.shot(), "wine-ime-%s.png" % name.replace(" ", "-"))

    def test_pinyin_composes_into_both_fields_from_each_state(self):
        self.start(env=self.ime.env)
        self.compose_into_both_fields()
        count = len(self.opened_addresses()) + 1
        self.display.key("Return")
        harness.wait_until(lambda: len(self.opened_addresses()) >= count, timeout=60,
                           message="the default browser got no address")
        self.assertEqual(self.opened_addresses()[count - 1],
                         harness.serialized_href(self.site + "/#username=%s&keyword=%s" %
                                                 (PINYIN[SELLER][1], PINYIN[KEYWORD][1])))


if __name__ == "__main__":
    unittest.main(verbosity=2)
