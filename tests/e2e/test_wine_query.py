"""An accepted query in the Windows program under Wine. Wine has no HTML
engine here, so the program finds that it cannot show pages and hands the
composed address to the default browser, which receives exactly it; the web
view says so in its own area, over the window colour, and nothing reaches the
page server. The window is maximised after it, with the restore button in
place of the maximise button; restore and maximise then alternate as on
Linux (test_app_query), the restored window 980x820 in the middle of the
screen."""

import unittest

import test_app_query
from app_case import BAR, KEYWORD, QUERY, SCREEN, SELLER, WINDOW, centre, harness, ink
from wine_case import WineAppCase

# Where the web view's notice stands: its first line, in the maximised window.
NOTICE = (17, 47, 500, 30)


class WineQueryTest(WineAppCase, test_app_query.QueryTest):
    def test_query_loads_the_composed_address_and_maximises(self):
        self.start()
        # ASCII only: Wine reads typed characters from X as Latin-1 without an
        # input method, so the non-ASCII keys the harness binds never arrive.
        # The Linux test and the unit tests cover the rest of the address.
        address = self.query(seller='  red "shop" ', keyword=" red shoes&x=1#y<`>  ")
        # Characters an address never holds as they are arrive percent-encoded,
        # as a page's location gives them back.
        self.assertEqual(address, harness.serialized_href(self.site + '/#username=red "shop"&keyword=red shoes&x=1#y<`>'))
        self.assertEqual(self.server.requests(), [])

        self.park_pointer()
        width, height = SCREEN
        expected_buttons = {"minimise": "minimize-normal.png", "maximise/restore": "restore-normal.png",
                            "close": "close-normal.png"}

        def notice_shown():
            shot = self.display.screenshot()
            covered = all(shot.pixel(*centre(r)) == WINDOW for r in (KEYWORD, SELLER, QUERY))
            return shot if (covered and len(ink(shot, NOTICE, ground=WINDOW)) > 50 and
                            self.caption_buttons(shot, width) == expected_buttons) else None

        try:
            shot = harness.wait_until(notice_shown, message="the page state does not look right")
        finally:
            path = self.save(self.display.screenshot(), "wine-page.png")
        # The web view fills the space between the bars, less one column each side.
        self.assertEqual(shot.pixel(500, 15), BAR, path)
        self.assertEqual(shot.pixel(500, height - 10), BAR, path)
        self.assertEqual(shot.pixel(1, 500), WINDOW, path)
        self.assertEqual(shot.pixel(width - 2, 500), WINDOW, path)
        self.assertEqual(shot.pixel(500, 31), WINDOW, path)
        self.assertEqual(shot.pixel(500, height - 23), WINDOW, path)
        self.assertEqual(shot.pixel(500, height - 22), BAR, path)

        self.restore_maximise_and_minimise()


if __name__ == "__main__":
    unittest.main(verbosity=2)
