"""The page window on a 1366x768 screen, too small for its designed 980x820:
after a query it is maximised over the screen, and restored it takes the
screen's height, 980x768 at 193,0, so that its title bar with the caption
buttons and its footer with the logo and the link lie on the screen."""

from app_case import (BAR, BUTTON_SIZE, CLOSE_FROM_RIGHT, FOOTER_HEIGHT, LINK, LINK_TEXT, LOGO, MAXIMIZE_FROM_RIGHT,
                      TITLE, TITLE_TEXT, WHITE, AppCase, caption_button, harness, shows_button_picture, wait_for)

SMALL = (1366, 768)
RESTORED = (193, 0, 980, 768)
COMPACT_ON_SMALL = ((SMALL[0] - 381) // 2, (SMALL[1] - 179) // 2, 381, 179)


def footer_rect(rect, width, height, from_right):
    """Where a rectangle of the compact window's footer stands in a window of
    the given size: as far from the bottom edge, and from the left edge (the
    logo) or from_right the right one (the link)."""
    x, y, w, h = rect
    return (width - (COMPACT_ON_SMALL[2] - x) if from_right else x, height - (COMPACT_ON_SMALL[3] - y), w, h)


class SmallScreenTest(AppCase):
    SCREEN_SIZE = SMALL

    def test_the_restored_page_window_fits_the_screen(self):
        self.start()
        self.assertEqual(self.window.geometry(), COMPACT_ON_SMALL)
        self.query(seller="shop", keyword="shoes")
        harness.wait_until(
            lambda: shows_button_picture(self.shot(), SMALL[0], MAXIMIZE_FROM_RIGHT, "restore-normal.png"),
            message="the restore button does not show")
        x, y = caption_button(SMALL[0], MAXIMIZE_FROM_RIGHT)[:2]
        self.display.click(*self.at(x + BUTTON_SIZE[0] // 2, y + 15))
        wait_for(self.window.geometry, RESTORED, "the restored window's geometry")
        # The pointer goes over the page, away from every button.
        self.display.mouse_move(RESTORED[0] + 500, 400)
        width, height = RESTORED[2:]
        try:
            shot = harness.wait_until(
                lambda: (lambda s: s if shows_button_picture(s, width, MAXIMIZE_FROM_RIGHT, "maximize-normal.png")
                         else None)(self.shot()),
                message="the maximise button does not show after restore")
        finally:
            path = self.save(self.display.screenshot(), "app-small-screen-restored.png")
        with self.subTest("title bar"):
            self.assertEqual(shot.pixel(300, 3), BAR, path)
            self.assertGreater(shot.count(TITLE, TITLE_TEXT, tolerance=10), 30, path)
            self.assertTrue(shows_button_picture(shot, width, CLOSE_FROM_RIGHT, "close-normal.png"), path)
        with self.subTest("footer"):
            self.assertEqual(shot.pixel(300, height - FOOTER_HEIGHT), BAR, path)
            self.assertEqual(shot.pixel(300, height - 2), BAR, path)
            self.assertGreater(shot.count(footer_rect(LOGO, width, height, from_right=False), WHITE, tolerance=30), 20, path)
            self.assertGreater(shot.count(footer_rect(LINK, width, height, from_right=True), LINK_TEXT, tolerance=10), 30, path)


if __name__ == "__main__":
    harness.main()
