"""A page on its way: from Enter until the maker's site answers, a thin line
in the title bar's colour runs along the top of the page area; it is gone
once the page has painted, and never lies over the painted page. F5 shows it
again over the page it reloads. On a screen scaled by two the line is twice
as thick. The site is the page server holding its answer until the test lets
it go, as a slow site would."""

import unittest

from app_case import BAR, COMPACT, PAGE, SCREEN, SITE_VARIABLE, WINDOW, AppCase, harness

# The page area of the maximised window, one unit in from either side and
# below the title bar, in units (device pixels at 1x).
PAGE_LEFT, PAGE_TOP = 1, 31
LINE_HEIGHT = 2


def page_columns(scale):
    """The first column of the page area and its width, in device pixels."""
    return PAGE_LEFT * scale, SCREEN[0] - 2 * PAGE_LEFT * scale


def line_length(shot, scale=1):
    """How far the loading line runs in a screenshot of the whole screen: the
    title bar's colour from the left edge of the page area along each of the
    line's rows, the same in each; 0 when there is none or the rows differ."""
    (left, width), top = page_columns(scale), PAGE_TOP * scale
    lengths = set()
    for y in range(top, top + LINE_HEIGHT * scale):
        x = left
        while x < left + width and shot.pixel(x, y) == BAR:
            x += 1
        lengths.add(x - left)
    return lengths.pop() if len(lengths) == 1 else 0


def row_is(shot, y, colour, scale=1):
    """Whether the page area's row y (device pixels) is colour all across."""
    left, width = page_columns(scale)
    return shot.count((left, y, width, 1), colour) == width


class LoadingLineTest(AppCase):
    SITE_HELD = ("/",)

    def setUp(self):
        self.server.hold()
        self.addCleanup(self.server.release)

    def ask(self):
        """Types a query and presses Enter; returns once the page's request
        has reached the site."""
        count = self.server.requests().count("/")
        self.display.type_text("鞋")
        self.display.key("Tab")
        self.display.type_text("店")
        self.display.key("Return")
        harness.wait_until(lambda: self.server.requests().count("/") > count, message="the page was not asked for")

    def wait_for_line(self, scale=1, name="loading"):
        """Waits until the line shows; returns the screenshot and its length."""
        seen = {}

        def shows():
            seen["shot"] = self.display.screenshot()
            seen["length"] = line_length(seen["shot"], scale)
            return seen["length"] > 0

        try:
            harness.wait_until(shows, message="no loading line at the top of the page area")
        finally:
            self.save(seen["shot"], "app-%s.png" % name)
        return seen["shot"], seen["length"]

    def test_the_line_shows_while_the_site_answers_and_goes_once_the_page_paints(self):
        self.start()
        self.ask()
        harness.wait_until(lambda: self.window.geometry() == (0, 0) + SCREEN,
                           message="the maximised window does not cover the screen")
        shot, length = self.wait_for_line(name="loading-wait")
        self.assertLess(length, page_columns(1)[1], "the line runs the whole width before the page came")
        self.assertTrue(row_is(shot, PAGE_TOP + LINE_HEIGHT, WINDOW),
                        "below the line the page area shows the window's colour until the page comes")

        self.server.release()
        # Every screenshot from here on shows the line over the window's
        # colour or the page without the line: never the line over the page,
        # nor neither of them.
        wrong = []

        def painted():
            shot = self.display.screenshot()
            line, page = line_length(shot) > 0, row_is(shot, PAGE_TOP + LINE_HEIGHT, PAGE)
            if line == page:
                wrong.append(("the line over the page" if line else "neither the line nor the page",
                              self.save(shot, "app-loading-wrong-%d.png" % len(wrong))))
            return all(row_is(shot, y, PAGE) for y in range(PAGE_TOP, PAGE_TOP + LINE_HEIGHT + 1)) and shot

        shot = harness.wait_until(painted, timeout=30, message="the page did not paint where the line was")
        self.save(shot, "app-loading-painted.png")
        self.assertEqual(wrong, [], "what the screen showed while the page came")
        self.server.wait_for_report()

        # F5 reloads the page: the line runs over the page it reloads, until
        # the new one paints.
        self.server.hold()
        self.display.key("F5")
        shot, _ = self.wait_for_line(name="loading-reload")
        self.assertTrue(row_is(shot, PAGE_TOP + LINE_HEIGHT, PAGE), "the old page stays under the line")
        reports = len(self.server.reports())
        self.server.release()
        harness.wait_until(lambda: all(row_is(self.display.screenshot(), y, PAGE)
                                       for y in range(PAGE_TOP, PAGE_TOP + LINE_HEIGHT)),
                           timeout=30, message="the line stays after the reloaded page painted")
        self.server.wait_for_report(count=reports + 1)

    def test_on_a_screen_scaled_by_two_the_line_is_twice_as_thick(self):
        scale = 2
        self.display.mouse_move(1900, 1060)
        self.app = self.display.launch([self.program], env={"GDK_SCALE": str(scale), SITE_VARIABLE: self.site})
        self.addCleanup(self.app.stop)
        self.window = self.app.main_window()
        harness.wait_until(lambda: self.window.geometry()[2:] == (COMPACT[2] * scale, COMPACT[3] * scale),
                           message="the window is not twice the compact size: %r" % (self.window.geometry(),))
        self.ask()
        harness.wait_until(lambda: self.window.geometry() == (0, 0) + SCREEN,
                           message="the maximised window does not cover the screen")
        shot, length = self.wait_for_line(scale, name="loading-scale2")
        self.assertTrue(row_is(shot, (PAGE_TOP + LINE_HEIGHT) * scale, WINDOW, scale),
                        "the line is thicker than two units")
        self.assertEqual(length % scale, 0, "the line ends between two device pixels of one unit")
        self.server.release()
        harness.wait_until(lambda: row_is(self.display.screenshot(), PAGE_TOP * scale, PAGE, scale), timeout=30,
                           message="the line stays after the page painted")


if __name__ == "__main__":
    unittest.main(verbosity=2)
