"""Once the query shows the page, the keyboard focus is in the page: keys
typed then reach it (its script reports them), not the field that ran the
query under it. Tab and Shift+Tab go through the form's tab order with the
web view in it: out of the page to the keyword field (tab order 0) and back
from it to the page, and from the page back to the seller field (1). A field
reached that way runs a second query with Enter, which takes the page to the
new address in the maximised window and gives the page the focus again."""

import unittest

from app_case import MAXIMIZED, SCREEN, AppCase, harness


class FocusTest(AppCase):
    def key_reaches_the_page(self, key):
        wanted = "/key?k=" + key
        harness.wait_until(lambda: wanted in self.server.requests(),
                           message="the page did not get the key %r: the focus is not in it" % key)

    def query_again(self, typed, address):
        """Types into the field that has the focus, presses Enter and waits
        for the page of address, in the maximised window."""
        count = len(self.server.reports()) + 1
        self.display.type_text(typed)
        self.display.key("Return")
        _, href = self.server.wait_for_report(count=count, timeout=60)
        self.assertEqual(href, harness.serialized_href(address))
        self.assertLessEqual(MAXIMIZED, self.window.net_wm_state())
        self.assertEqual(self.window.geometry(), (0, 0) + SCREEN)

    def test_the_page_takes_the_focus_and_tab_goes_through_the_tab_order(self):
        self.start()
        self.query(seller="s", keyword="k")
        self.display.type_text("p")
        self.key_reaches_the_page("p")
        # Tab leaves the page (it has nothing to focus) for the keyword field.
        self.display.key("Tab")
        self.query_again("2", self.site + "/#username=s&keyword=k2")
        self.display.type_text("q")
        self.key_reaches_the_page("q")
        # Shift+Tab leaves the page backwards, for the seller field.
        self.display.key("shift+Tab")
        self.query_again("3", self.site + "/#username=s3&keyword=k2")
        # Back to the page: from the keyword field Shift+Tab wraps round to
        # it, and from the seller field Tab goes on to it.
        self.display.key("Tab")
        self.display.key("shift+Tab")
        self.display.type_text("r")
        self.key_reaches_the_page("r")
        self.display.key("shift+Tab")
        self.display.key("Tab")
        self.display.type_text("t")
        self.key_reaches_the_page("t")


if __name__ == "__main__":
    unittest.main(verbosity=2)
