"""The program on a screen scaled by two (GDK_SCALE=2): the compact window
has twice the pixels of the usual one each way, and the query and close
buttons show the pictures drawn at twice the resolution, pixel for pixel,
where the doubled 1x pictures would differ."""

import unittest

from app_case import (BAR, CLOSE_FROM_RIGHT, COMPACT, OUTLINE, QUERY, SITE_VARIABLE, WINDOW, AppCase, asset_over,
                      differing_pixels, harness)

SCALE = 2


def doubled(image):
    """Each pixel of image repeated SCALE times across and down."""
    rgb = bytearray()
    for y in range(image.height * SCALE):
        for x in range(image.width * SCALE):
            rgb += bytes(image.pixel(x // SCALE, y // SCALE))
    return harness.Image(image.width * SCALE, image.height * SCALE, bytes(rgb))


class ScaleTest(AppCase):
    def test_pictures_at_twice_the_resolution_in_the_same_layout(self):
        self.display.mouse_move(1900, 1060)
        self.app = self.display.launch([self.program], env={"GDK_SCALE": str(SCALE), SITE_VARIABLE: self.site})
        self.addCleanup(self.app.stop)
        self.window = self.app.main_window()
        harness.wait_until(lambda: self.window.geometry()[2:] == (COMPACT[2] * SCALE, COMPACT[3] * SCALE),
                           message="the window is not twice the compact size: %r" % (self.window.geometry(),))

        cases = [
            ("query", QUERY, "query-normal.png", lambda x, y: WINDOW),
            # The close button over the title bar, with the window's outline
            # (a unit, two pixels) along its top rows.
            ("close", (COMPACT[2] - CLOSE_FROM_RIGHT, 0, 28, 31), "close-normal.png",
             lambda x, y: OUTLINE if y < SCALE else BAR),
        ]
        for name, rect, picture, ground in cases:
            with self.subTest(name):
                x, y, w, h = (v * SCALE for v in rect)
                expected = asset_over("2x/" + picture, ground)
                self.assertEqual((expected.width, expected.height), (w, h))
                # Left out: the bar's darker edge lines stretched over the
                # lowest rows and, at the window's edge, the rightmost columns.
                compared = (0, 0, w - 2 * SCALE, h - 2 * SCALE) if name == "close" else (0, 0, w, h)
                self.assertGreater(differing_pixels(doubled(asset_over(picture, ground)), expected, compared, 8),
                                   20, "the 1x picture doubled would pass for the 2x one")
                state = {}

                def shows_it():
                    state["shot"] = self.display.screenshot().crop(self.window.geometry()).crop((x, y, w, h))
                    return differing_pixels(state["shot"], expected, compared, tolerance=3) == 0

                try:
                    harness.wait_until(shows_it, message="%s does not show its 2x picture" % name)
                finally:
                    self.save(state["shot"], "app-scale2-%s.png" % name)
        self.save(self.shot(), "app-scale2.png")


if __name__ == "__main__":
    unittest.main(verbosity=2)
