"""The Windows program's compact window under Wine: the same place, look,
tips and focus as on Linux (test_app_compact); its icons are the ones Wine
gives X, the large and the small icon of the window."""

import os
import unittest

import test_app_compact
from app_case import ASSETS, COMPACT, harness
from wine_case import WineAppCase


class WineCompactTest(WineAppCase, test_app_compact.CompactWindowTest):
    def test_place_title_and_icon(self):
        self.start()
        self.assertEqual(self.window.geometry(), COMPACT)
        self.assertEqual(self.window.title(), "Torvane v1.1")
        self.assertFalse(self.window.net_wm_state() & {"MAXIMIZED_VERT", "MAXIMIZED_HORZ", "HIDDEN"})
        found = test_app_compact.icons(self.window.cardinals("_NET_WM_ICON"))
        self.assertIn((16, 16), found)
        # The 32-pixel icon is the program's own picture, straight alpha.
        width, height, channels, px = harness.read_png(os.path.join(ASSETS, "icons", "torvane-32.png"))
        expected = [px[i + 3] << 24 | px[i] << 16 | px[i + 1] << 8 | px[i + 2] for i in range(0, len(px), 4)]
        self.assertEqual(found.get((32, 32)), expected)


if __name__ == "__main__":
    unittest.main(verbosity=2)
