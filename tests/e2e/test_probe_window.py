"""The GTK backend's top-level window under a real window manager: placement,
painting, dragging, resizing, window states, dialogs and closing."""

import subprocess
import unittest

from probe_case import (EDIT1, FORM, FORM_COLOUR, FRAME_NORMAL, LABEL, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE,
                        SHAPE, SHAPE_COLOUR, ProbeCase, centre, harness)

MAXIMIZED = {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"}


class WindowTest(ProbeCase):
    def test_maps_where_placed_and_paints_its_controls(self):
        self.assertEqual(self.window.geometry(), FORM)
        self.assertEqual(self.window.title(), "Torvane probe")
        # The icon arrives unpremultiplied: half-transparent pure red, then opaque red.
        icon = self.window.cardinals("_NET_WM_ICON")[:4]
        self.assertEqual(icon, [16, 16, 0x80FF0000, 0xFFFF0000])
        shot, _ = self.save_screenshot("probe-window.png")
        x0, y0 = FORM[0], FORM[1]
        self.assertEqual(shot.pixel(x0 + 390, y0 + 290), FORM_COLOUR)
        sx, sy = centre(SHAPE)
        self.assertEqual(shot.pixel(x0 + sx, y0 + sy), SHAPE_COLOUR)
        # The edit's frame, painted by the control through the backend, and its white inside.
        self.assertEqual(shot.pixel(x0 + EDIT1[0], y0 + EDIT1[1] + 10), FRAME_NORMAL)
        self.assertEqual(shot.pixel(x0 + EDIT1[0] + 150, y0 + EDIT1[1] + 10), (255, 255, 255))
        # The label's text: dark pixels where it stands.
        label = (x0 + LABEL[0], y0 + LABEL[1], 80, LABEL[3])
        self.assertGreater(shot.count(label, (0, 0, 0), tolerance=100), 20)

    def test_drag_by_caption_area_moves_the_window(self):
        start = self.at(200, 15)
        self.display.drag(start, (start[0] + 150, start[1] + 100))
        harness.wait_until(lambda: self.window.geometry()[:2] == (FORM[0] + 150, FORM[1] + 100))
        self.assertEqual(self.window.geometry()[2:], FORM[2:])
        # The form hears of its new place.
        harness.wait_until(lambda: self.ask("bounds", "^bounds") == "bounds 250 220 400 300")

    def test_sizing_bands_resize_the_window(self):
        cases = [
            # (where to press, given the width and height; pointer offset;
            #  expected change of x, y, width, height)
            ("bottom-right corner", lambda w, h: (w - 2, h - 2), (60, 40), (0, 0, 60, 40)),
            ("right edge", lambda w, h: (w - 2, 150), (-50, 70), (0, 0, -50, 0)),
            ("top edge", lambda w, h: (200, 1), (30, -40), (0, -40, 0, 40)),
            ("left edge", lambda w, h: (2, 150), (-30, 0), (-30, 0, 30, 0)),
            ("top-left corner", lambda w, h: (1, 1), (20, 25), (20, 25, -20, -25)),
        ]
        for name, press, offset, change in cases:
            with self.subTest(name):
                before = self.window.geometry()
                start = self.at(*press(before[2], before[3]))
                mark = self.probe.mark()
                self.display.drag(start, (start[0] + offset[0], start[1] + offset[1]))
                expected = tuple(b + c for b, c in zip(before, change))
                harness.wait_until(lambda: self.window.geometry() == expected,
                                   message="geometry %r, expected %r" % (self.window.geometry(), expected))
                self.probe.wait_for_line("^resizing 0 %dx%d$" % expected[2:], start=mark)

    def test_maximise_and_restore_follow_net_wm_state(self):
        self.ask("maximize", "^resizing 2 1920x1080")
        harness.wait_until(lambda: MAXIMIZED <= self.window.net_wm_state())
        self.assertEqual(self.window.geometry(), (0, 0, 1920, 1080))
        self.assertEqual(self.ask("state", "^state"), "state 2 zoomed 1")
        self.ask("restore", "^resizing 0 400x300")
        harness.wait_until(lambda: not MAXIMIZED & self.window.net_wm_state())
        harness.wait_until(lambda: self.window.geometry() == FORM)
        self.assertEqual(self.ask("state", "^state"), "state 0 zoomed 0")

    def test_minimise_asked_by_the_form_and_restore(self):
        self.probe.send("minimize")
        harness.wait_until(lambda: "HIDDEN" in self.window.net_wm_state())
        self.assertEqual(self.ask("state", "^state"), "state 1 zoomed 0")
        # A state the form asked for is not dispatched to it again.
        self.assertFalse([l for l in self.probe.lines if l.startswith("syscommand")])
        self.ask("restore", "^syscommand %d" % SC_RESTORE)
        harness.wait_until(lambda: "HIDDEN" not in self.window.net_wm_state() and self.window.is_viewable())

    def test_state_changes_made_by_the_window_manager_reach_the_form(self):
        mark = self.probe.mark()
        self.display.xdotool("windowminimize", self.window.wid)
        self.probe.wait_for_line("^syscommand %d$" % SC_MINIMIZE, start=mark)
        harness.wait_until(lambda: "HIDDEN" in self.window.net_wm_state())
        mark = self.probe.mark()
        self.display.xdotool("windowactivate", self.window.wid)
        self.probe.wait_for_line("^syscommand %d$" % SC_RESTORE, start=mark)
        harness.wait_until(lambda: self.window.is_viewable())
        self.assertEqual(self.ask("state", "^state"), "state 0 zoomed 0")

    def test_a_swallowed_window_manager_minimise_is_undone(self):
        self.ask("swallow-minimize on", "^swallow-minimize on")
        mark = self.probe.mark()
        self.display.xdotool("windowminimize", self.window.wid)
        self.probe.wait_for_line("^syscommand %d$" % SC_MINIMIZE, start=mark)
        harness.wait_until(lambda: self.window.is_viewable() and "HIDDEN" not in self.window.net_wm_state())
        self.assertEqual(self.ask("state", "^state"), "state 0 zoomed 0")

    def test_maximise_by_the_form_is_not_dispatched_again(self):
        self.ask("maximize", "^resizing 2")
        harness.wait_until(lambda: MAXIMIZED <= self.window.net_wm_state())
        commands = [l for l in self.probe.lines if l.startswith("syscommand")]
        self.assertEqual(commands, ["syscommand %d" % SC_MAXIMIZE])

    def test_message_box_is_modal_with_caption_text_and_ok(self):
        self.probe.send("msgbox 请先输入 & <b>text</b>")
        box = self.probe.new_window([self.window])
        self.assertEqual(box.title(), "Probe box")
        self.assertEqual(box.property("WM_TRANSIENT_FOR"), "window id # 0x%x" % self.window.wid)
        self.save_screenshot("probe-message-box.png")
        # While the box is open the form gets no input.
        mark = self.probe.mark()
        self.display.click(*self.at(*centre(SHAPE)))
        self.display.xdotool("windowactivate", box.wid)
        self.display.key("Return")
        self.probe.wait_for_line("^msgbox-closed", start=mark)
        self.assertNotIn("click", self.probe.lines_since(mark))

    def test_an_escaping_exception_shows_the_error_box_and_the_loop_goes_on(self):
        self.probe.send("throw")
        box = self.probe.new_window([self.window])
        self.assertEqual(box.title(), "Probe v1")
        self.save_screenshot("probe-error-box.png")
        self.display.xdotool("windowactivate", box.wid)
        self.display.key("Return")
        harness.wait_until(lambda: box.wid not in self.probe.windows())
        self.ask("bounds", "^bounds 100 120 400 300")

    def test_close_request_goes_through_the_forms_close(self):
        self.display.xdotool("windowactivate", self.window.wid)
        self.display.key("alt+F4")
        self.probe.wait_for_line("^syscommand %d$" % 0xF060)
        self.probe.wait_for_line("^finished")
        self.assertEqual(self.probe.wait_exit(), 0)

    def test_no_files_written(self):
        self.ask("bounds", "^bounds")
        written = [f for f in self.display.files_written() if not f.startswith("cache/openbox/")]
        self.assertEqual(written, [])


class NoDisplayTest(unittest.TestCase):
    def test_without_a_display_the_program_says_so_and_exits_1(self):
        env = {k: v for k, v in __import__("os").environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        result = subprocess.run([harness.binary("TORVANE_PROBE")], env=env, capture_output=True, text=True,
                                timeout=30, stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 1)
        self.assertIn("cannot open the display", result.stderr)


if __name__ == "__main__":
    harness.main()
