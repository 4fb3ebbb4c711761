"""A test case base for the backend probe (backend_probe.cpp): one X display
per test module, a fresh probe per test, and the probe's layout in client
coordinates."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

# Where the probe places things (client coordinates of its form).
FORM = (100, 120, 400, 300)
FORM_COLOUR = (238, 253, 255)
SHAPE = (250, 60, 60, 30)
SHAPE_COLOUR = (255, 0, 0)
EDIT1 = (20, 60, 200, 22)
EDIT2 = (20, 100, 200, 22)
FRAME_NORMAL = (78, 160, 209)
FRAME_HOVER = (255, 128, 0)
LABEL = (10, 8, 200, 14)

SC_MINIMIZE = 0xF020
SC_MAXIMIZE = 0xF030
SC_RESTORE = 0xF120


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


class ProbeCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = harness.Display()
        cls.addClassCleanup(cls.display.stop)

    def setUp(self):
        self.probe = self.display.launch([harness.binary("TORVANE_PROBE")])
        self.addCleanup(self.probe.stop)
        self.window = self.probe.main_window()
        self.probe.wait_for_line("^first-paint")
        # Park the pointer away from the window so each test starts outside it.
        self.display.mouse_move(1900, 1000)

    def at(self, x, y):
        """A client point of the probe's form in root coordinates."""
        return self.window.point(x, y)

    def ask(self, command, answer, timeout=harness.DEFAULT_TIMEOUT):
        """Sends a command, waits for the line matching answer that follows it
        and returns that whole line."""
        mark = self.probe.mark()
        self.probe.send(command)
        return self.probe.wait_for_line(answer, timeout, start=mark).string

    def save_screenshot(self, name):
        path = os.path.join(harness.artifact_dir(), name)
        return self.display.screenshot(save_as=path), path
