"""The Windows program at other display scales and beside a panel, under
Wine: at 144 and 192 DPI (LogPixels) the compact window is the form's
381 x 179 units at 1.5 and 2 device pixels to a unit, centred on the screen,
and its buttons show the pictures drawn at that scale, pixel for pixel;
beside a panel that reserves the foot of the screen, the page window
maximises to the work area that the window manager leaves, stays maximised,
and its restore gives the 980 x 820 window back.

The scale is the Wine prefix's, so this test runs in a prefix of its own
($TORVANE_APP_RUNNER names it last), where it sets LogPixels before each
start."""

import os
import subprocess
import sys
import unittest

from app_case import (BAR, CLOSE_FROM_RIGHT, COMPACT, MAXIMIZE_FROM_RIGHT, MAXIMIZED, OUTLINE, PAGE_NORMAL, QUERY,
                      SCREEN, SITE_VARIABLE, WINDOW, asset_over, differing_pixels, harness, program_argv,
                      shows_button_picture)
from wine_case import WineAppCase

PANEL_HEIGHT = 40


def to_device(units, scale):
    """A unit edge as the device pixel edge it is drawn on: half up."""
    return int(units * scale + 0.5)


def device_rect(rect, scale):
    """A rectangle in units (x, y, w, h) on the device pixels its edges map to."""
    x, y, w, h = rect
    left, top = to_device(x, scale), to_device(y, scale)
    return left, top, to_device(x + w, scale) - left, to_device(y + h, scale) - top


class WineScaleTest(WineAppCase):
    def set_dpi(self, dpi):
        """Gives the test's prefix the DPI of the next start, once Wine's
        server of the last one has ended."""
        reg = program_argv("reg")
        env = dict(os.environ, DISPLAY="", WINEPREFIX=reg[-2])
        subprocess.run(reg + ["add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                                 str(dpi), "/f"], env=env, check=True, capture_output=True, timeout=120)
        subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=120)

    def start_at(self, dpi):
        self.set_dpi(dpi)
        self.display.mouse_move(1900, 1060)
        self.app = self.display.launch(program_argv(self.program), {SITE_VARIABLE: self.site})
        self.addCleanup(self.app.stop)
        self.window = self.app.main_window(timeout=self.START_TIMEOUT)

    def test_compact_window_at_150_and_200_percent(self):
        for dpi, size in [(144, (572, 269)), (192, (762, 358))]:
            with self.subTest(dpi=dpi):
                scale = dpi / 96
                self.start_at(dpi)
                centred = ((SCREEN[0] - size[0]) // 2, (SCREEN[1] - size[1]) // 2)
                placed = (centred[0] - 1, centred[0], centred[0] + 1), (centred[1] - 1, centred[1], centred[1] + 1)
                harness.wait_until(lambda: self.window.geometry()[2:] == size,
                                   message="the window is not %dx%d: %r" % (size + (self.window.geometry(),)))
                # Centred in units: within a pixel of the device centre.
                x, y, _, _ = self.window.geometry()
                self.assertIn(x, placed[0])
                self.assertIn(y, placed[1])

                outline = to_device(1, scale)
                cases = [
                    ("query", QUERY, "query-normal.png", lambda px, py: WINDOW, 0),
                    # Over the title bar, with the window's outline along its
                    # top rows; the bar's darker edge lines, stretched over
                    # its lowest rows and the window's rightmost columns, are
                    # left out.
                    ("close", (COMPACT[2] - CLOSE_FROM_RIGHT, 0, 28, 31), "close-normal.png",
                     lambda px, py: OUTLINE if py < outline else BAR, 2 * outline),
                ]
                folder = "%gx/" % scale
                for name, rect, picture, ground, margin in cases:
                    rx, ry, w, h = device_rect(rect, scale)
                    expected = asset_over(folder + picture, ground)
                    self.assertEqual((expected.width, expected.height), (w, h), name)
                    compared = (0, 0, w - margin, h - margin)
                    state = {}

                    def shows_it():
                        state["shot"] = self.shot().crop((rx, ry, w, h))
                        return differing_pixels(state["shot"], expected, compared, tolerance=3) == 0

                    try:
                        harness.wait_until(shows_it, message="%s does not show its %s picture" % (name, folder))
                    finally:
                        self.save(state["shot"], "wine-scale%d-%s.png" % (dpi, name))
                self.save(self.shot(), "wine-scale%d.png" % dpi)
                self.app.stop()

    def test_maximised_beside_a_panel_fills_the_work_area(self):
        panel = self.display.launch([sys.executable, os.path.join(os.path.dirname(__file__), "dock_panel.py"),
                                     str(PANEL_HEIGHT)])
        self.addCleanup(panel.stop)
        panel.wait_for_line("^ready$")
        work_area = (0, 0, SCREEN[0], SCREEN[1] - PANEL_HEIGHT)
        harness.wait_until(lambda: self.work_area() == work_area,
                           message="the window manager leaves no room for the panel: %r" % (self.work_area(),))
        self.set_dpi(96)
        self.start()

        count = len(self.opened_addresses()) + 1
        self.display.type_text("shoes")
        self.display.key("Tab")
        self.display.type_text("shop")
        self.display.key("Return")
        harness.wait_until(lambda: len(self.opened_addresses()) >= count, timeout=60,
                           message="the default browser got no address")
        harness.wait_until(lambda: MAXIMIZED <= self.window.net_wm_state(),
                           message="the window is not maximised: %r" % (self.window.net_wm_state(),))
        harness.wait_until(lambda: self.window.geometry() == work_area,
                           message="the maximised window is not the work area: %r" % (self.window.geometry(),))
        # Painted as maximised, with the restore button, and still so.
        harness.wait_until(
            lambda: shows_button_picture(self.shot(), work_area[2], MAXIMIZE_FROM_RIGHT, "restore-normal.png"),
            message="the restore button does not show")
        state = self.window.net_wm_state()
        self.assertTrue(MAXIMIZED <= state and "FULLSCREEN" not in state, state)
        self.assertEqual(self.window.geometry(), work_area)
        self.save(self.display.screenshot(), "wine-panel-maximised.png")

        self.display.click(*self.at(work_area[2] - MAXIMIZE_FROM_RIGHT + 14, 15))
        harness.wait_until(lambda: self.window.geometry()[2:] == PAGE_NORMAL[2:],
                           message="the restored window is not 980x820: %r" % (self.window.geometry(),))
        self.assertFalse(MAXIMIZED & self.window.net_wm_state())
        x, y, w, h = self.window.geometry()
        self.assertTrue(0 <= x and 0 <= y and x + w <= work_area[2] and y + h <= work_area[3],
                        "the restored window leaves the work area: %r" % ((x, y, w, h),))

    def work_area(self):
        out = self.display.run(["xprop", "-root", "_NET_WORKAREA"]).stdout
        if "=" not in out:
            return None
        return tuple(int(v) for v in out.split("=", 1)[1].split(",")[:4])


if __name__ == "__main__":
    unittest.main(verbosity=2)
