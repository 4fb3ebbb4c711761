"""The footer's link label and logo hand the site address to the desktop's
default handler for web addresses and leave the main window as it was; the
link label turns white under the pointer. The default handler is a test one
(app_case.RecordingBrowser)."""

import os

from app_case import COMPACT, LINK, LINK_TEXT, LOGO, WHITE, AppCase, RecordingBrowser, centre, harness, wait_for


class FooterTest(AppCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser = RecordingBrowser(cls.display)

    def setUp(self):
        # Each test counts the addresses it opened itself.
        if os.path.exists(self.browser.path):
            os.remove(self.browser.path)

    def opened_addresses(self):
        return self.browser.opened()

    def opened_site(self):
        """The site's address as the default handler receives it."""
        return self.site

    def link_colours(self):
        shot = self.shot()
        return shot.count(LINK, LINK_TEXT, tolerance=10), shot.count(LINK, WHITE, tolerance=10)

    def click_and_expect_address(self, point, count, name):
        """Clicks a client point and waits for the handler to get its count-th
        address; checks the main window looks and stands as it did."""
        self.display.mouse_move(*self.at(*point))
        before = harness.wait_until(lambda: (lambda a, b: a if a.rgb == b.rgb else None)(self.shot(), self.shot()),
                                    message="the window does not settle under the pointer")
        self.display.click(*self.at(*point))
        harness.wait_until(lambda: len(self.opened_addresses()) >= count,
                           message="the default handler got nothing from the %s" % name)
        self.assertEqual(self.opened_addresses()[count - 1:], [self.opened_site()], name)
        self.assertEqual(self.window.geometry(), COMPACT, name)
        self.assertFalse(self.window.net_wm_state() & {"MAXIMIZED_VERT", "MAXIMIZED_HORZ", "HIDDEN"}, name)
        self.assertEqual(self.display.active_window(), self.window.wid, name)
        after = self.shot()
        if after.rgb != before.rgb:
            self.fail("the window changed when the %s was clicked (see %s, %s)" % (
                name, self.save(before, "app-footer-before.png"), self.save(after, "app-footer-after.png")))

    def test_link_and_logo_open_the_site_and_the_link_lights_up(self):
        self.start()
        pale, white = self.link_colours()
        self.assertGreater(pale, 30)
        self.assertEqual(white, 0)
        # Under the pointer the label's text is white, and pale blue again once it leaves.
        self.display.mouse_move(*self.at(*centre(LINK)))
        wait_for(lambda: (lambda p, w: (p, w > 30))(*self.link_colours()), (0, True),
                 "the link's pale blue pixels and whether it shows white ones, under the pointer")
        self.save(self.shot(), "app-link-hover.png")
        self.display.mouse_move(*self.at(200, 140))
        wait_for(self.link_colours, (pale, 0), "the link's pale blue and white pixels once the pointer left")

        self.click_and_expect_address(centre(LINK), 1, "link label")
        self.click_and_expect_address(centre(LOGO), 2, "logo")
        self.assertEqual(self.opened_addresses(), [self.opened_site()] * 2)
        self.assertEqual(self.server.requests(), [])

    def test_a_double_click_opens_the_site_once(self):
        self.start()
        self.display.click(*self.at(*centre(LINK)), repeat=2)
        harness.wait_until(lambda: self.opened_addresses(), message="the default handler got nothing from the link")
        # A click on the logo comes after any second opening the double click
        # could have caused; the handler then holds one address for each.
        self.display.click(*self.at(*centre(LOGO)))
        harness.wait_until(lambda: len(self.opened_addresses()) >= 2,
                           message="the default handler got nothing from the logo")
        self.display.click(*self.at(*centre(LOGO)), repeat=2)
        harness.wait_until(lambda: len(self.opened_addresses()) >= 3,
                           message="the default handler got nothing from the double click on the logo")
        self.display.click(*self.at(*centre(LINK)))
        harness.wait_until(lambda: len(self.opened_addresses()) >= 4,
                           message="the default handler got nothing from the last click")
        self.assertEqual(self.opened_addresses(), [self.opened_site()] * 4)


if __name__ == "__main__":
    harness.main()
