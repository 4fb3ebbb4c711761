"""Where there is no X server, the program opens its window through Wayland,
and the compositor places it; with neither, it says that both DISPLAY and
WAYLAND_DISPLAY are unusable and exits with 1.

The compositor is weston on its X11 backend in a private Xvfb, so that it has
a seat (a pointer and a keyboard) as on a desktop, and its output can be
photographed; the program itself gets no DISPLAY. The window is seen in the
program's own Wayland traffic (WAYLAND_DEBUG): a toplevel with the title, a
configure acknowledged and a buffer of content attached and committed after
it; and then on the compositor's output: the title bar and the window's
background."""

import os
import re
import shutil
import subprocess
import tempfile
import types
import unittest

import harness

SOCKET = "torvane-e2e-wayland"


BAR = (0, 166, 218)
WINDOW = (238, 253, 255)
COMPACT = (381, 179)


class WaylandTest(unittest.TestCase):
    def setUp(self):
        self.program = harness.binary("TORVANE_APP")
        # A runtime directory of our own: no compositor's socket in it but ours.
        self.runtime = tempfile.mkdtemp(prefix="torvane-e2e-wayland-")
        os.chmod(self.runtime, 0o700)
        self.addCleanup(shutil.rmtree, self.runtime, True)
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.env.update({"XDG_RUNTIME_DIR": self.runtime, "HOME": self.runtime, "NO_AT_BRIDGE": "1"})

    def test_without_any_display_it_names_both_and_exits_1(self):
        result = subprocess.run([self.program], env=self.env, capture_output=True, text=True, timeout=30,
                                stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("cannot open the display", result.stderr)
        self.assertIn("DISPLAY", result.stderr.replace("WAYLAND_DISPLAY", ""))
        self.assertIn("WAYLAND_DISPLAY", result.stderr)

    def test_on_wayland_alone_it_shows_its_window(self):
        display = harness.Display(width=1024, height=768, window_manager=False)
        self.addCleanup(display.stop)
        weston = subprocess.Popen(["weston", "--backend=x11-backend.so", "--use-pixman", "--width=1024",
                                   "--height=768", "--socket=" + SOCKET, "--idle-time=0"],
                                  env=dict(display.env, XDG_RUNTIME_DIR=self.runtime), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.addCleanup(harness._end_process, weston)
        harness.wait_until(lambda: os.path.exists(os.path.join(self.runtime, SOCKET)) or weston.poll() is not None,
                           message="weston did not open its socket")
        self.assertIsNone(weston.poll(), "weston ended at start-up")

        env = dict(self.env, WAYLAND_DISPLAY=SOCKET, WAYLAND_DEBUG="client")
        app = harness.App(types.SimpleNamespace(env=env), [self.program])
        self.addCleanup(app.stop)

        def shown():
            if app.process.poll() is not None:
                raise AssertionError("the program ended (%d): %s" % (app.process.returncode,
                                                                      "\n".join(app.stderr[-5:])))
            traffic = "\n".join(app.stderr)
            title = re.search(r'xdg_toplevel@\d+\.set_title\("Torvane v1\.1"\)', traffic)
            acked = title and re.search(r"xdg_surface@\d+\.ack_configure\(", traffic[title.end():])
            if not acked:
                return None
            after = traffic[title.end() + acked.end():]
            attached = re.search(r"wl_surface@(\d+)\.attach\(wl_buffer@\d+", after)
            return attached and re.search(r"wl_surface@%s\.commit\(\)" % attached.group(1), after[attached.end():])

        harness.wait_until(shown, timeout=30, message="no window with the title and content on the compositor")

        # On the compositor's output: the title bar, the footer and the background between.
        state = {}

        def on_screen():
            state["shot"] = display.screenshot()
            rect = (0, 0, state["shot"].width, state["shot"].height)
            return (state["shot"].count(rect, BAR) >= COMPACT[0] * 40 and
                    state["shot"].count(rect, WINDOW) >= COMPACT[0] * 100)

        try:
            harness.wait_until(on_screen, message="the window does not show on the compositor's output")
        finally:
            if "shot" in state:
                state["shot"].save_png(os.path.join(harness.artifact_dir(), "app-wayland.png"))
        self.assertEqual([line for line in app.stderr if "CRITICAL" in line or "WARNING" in line], [])

if __name__ == "__main__":
    unittest.main(verbosity=2)
