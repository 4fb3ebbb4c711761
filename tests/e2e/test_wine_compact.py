"""The Windows program's compact window under Wine: the same place, look,
tips and focus as on Linux (test_app_compact); its icons are the ones Wine
gives X, the large and the small icon of the window; a field's hint shows
where the pointer rests on it, from the common controls the program loads
only once its first frame is up."""

import os
import unittest

import test_app_compact
from app_case import ASSETS, COMPACT, KEYWORD, centre, harness
from wine_case import WineAppCase


class WineCompactTest(WineAppCase, test_app_compact.CompactWindowTest):
    def test_place_title_and_icon(self):
        self.start()
        self.assertEqual(self.window.geometry(), COMPACT)
        self.assertEqual(self.window.title(), "Torvane v1.1")
        self.assertFalse(self.window.net_wm_state() & {"MAXIMIZED_VERT", "MAXIMIZED_HORZ", "HIDDEN"})
        # The form hands its window the icons once its first frame is up.
        found = harness.wait_until(
            lambda: (lambda icons: icons if (16, 16) in icons and (32, 32) in icons else None)(
                test_app_compact.icons(self.window.cardinals("_NET_WM_ICON"))),
            message="the window has no 16- and 32-pixel icons")
        # The 32-pixel icon is the program's own picture, straight alpha.
        width, height, channels, px = harness.read_png(os.path.join(ASSETS, "icons", "torvane-32.png"))
        expected = [px[i + 3] << 24 | px[i] << 16 | px[i + 1] << 8 | px[i + 2] for i in range(0, len(px), 4)]
        self.assertEqual(found.get((32, 32)), expected)

    def test_a_field_shows_its_hint_under_the_pointer(self):
        self.start()
        known = self.app.windows()
        pointer = self.at(*centre(KEYWORD))
        self.display.mouse_move(*pointer)
        tip = self.app.new_window(known, timeout=10)
        x, y, w, h = tip.geometry()
        screen = self.display.screenshot()
        self.save(screen, "wine-field-hint.png")
        # A box beside the pointer, with the hint's text in it: more than its
        # background's colour.
        self.assertLess(abs(x - pointer[0]) + abs(y - pointer[1]), 100, (x, y, pointer))
        self.assertGreater(w, 20)
        self.assertGreater(len({screen.pixel(x + i, y + h // 2) for i in range(w)}), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
