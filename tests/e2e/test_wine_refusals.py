"""A query with an empty field is refused in the Windows program under Wine:
a message box owned by the main window and titled with the program's title
says which field to fill, and the focus goes to that field once it is
closed. Nothing else changes: the window stays compact, no address goes
anywhere.

Wine draws the box's text into the box; X cannot read it back, so the boxes
are compared with each other: the seller's box looks the same both times it
shows, and the keyword's box differs from it."""

import unittest

from app_case import COMPACT, SELLER, caret_columns, harness, wait_for
from wine_case import WineAppCase


class WineRefusalTest(WineAppCase):
    def expect_box(self, name):
        """Waits for the message box, checks its owner and title, closes it
        with Enter and waits until the main window is active again; returns
        how the box looked."""
        box = self.app.new_window([self.window])
        self.assertEqual(box.title(), "Torvane v1.1")
        self.assertEqual(box.property("WM_TRANSIENT_FOR"), "window id # 0x%x" % self.window.wid)
        harness.wait_until(lambda: self.display.active_window() == box.wid, message="the box is not active")
        shown = harness.wait_until(lambda: (lambda a, b: a if a.rgb == b.rgb else None)(box.screenshot(),
                                                                                          box.screenshot()),
                                   message="the box does not settle")
        self.save(shown, name)
        self.display.key("Return")
        harness.wait_until(lambda: box.wid not in self.app.windows(), message="the box did not close")
        harness.wait_until(lambda: self.display.active_window() == self.window.wid)
        return shown

    def test_each_empty_field_is_refused_and_gets_the_focus(self):
        self.start()
        # Both empty: the seller field is asked for first.
        self.display.key("Return")
        seller_box = self.expect_box("wine-refusal-seller.png")
        # The focus went to the seller field: typed spaces land there (the
        # caret moves on) and still count as empty.
        self.display.type_text("   ")
        wait_for(lambda: (lambda caret: caret is not None and caret[0] > SELLER[0] + 6)(
            caret_columns(self.shot(), SELLER)), True, "the seller field's caret moved on by the spaces")
        self.assertEqual(self.fields_look(), ("grey", "empty"))
        self.display.key("Return")
        again = self.expect_box("wine-refusal-seller-spaces.png")
        self.assertEqual((again.width, again.height, again.rgb), (seller_box.width, seller_box.height, seller_box.rgb))
        self.display.type_text("abc")
        wait_for(self.fields_look, ("grey", "black"), "the fields after typing abc (keyword, seller)")
        # Seller filled, keyword empty: the keyword is asked for and gets the focus.
        self.display.key("Return")
        keyword_box = self.expect_box("wine-refusal-keyword.png")
        self.assertNotEqual((keyword_box.width, keyword_box.height, keyword_box.rgb),
                            (seller_box.width, seller_box.height, seller_box.rgb))
        self.display.type_text("k")
        wait_for(self.fields_look, ("black", "black"), "the fields after typing k (keyword, seller)")
        # A refusal changes nothing else: the window stays compact and no address went anywhere.
        self.assertEqual(self.window.geometry(), COMPACT)
        self.assertEqual(self.server.requests(), [])
        self.assertEqual(self.opened_addresses(), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
