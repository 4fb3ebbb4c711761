"""A private accessibility setup for end-to-end tests, and a reader of the
accessible tree that a screen reader would see.

Session(display) starts a D-Bus session bus and AT-SPI's bus launcher on it
(dbus-daemon and at-spi-bus-launcher, from dbus-daemon and at-spi2-core),
points the display's programs at them and lets GTK's accessibility bridge
load (the harness turns it off with NO_AT_BRIDGE). The test process reads the
tree through AT-SPI's GObject bindings (python3-gi, gir1.2-atspi-2.0), so the
script must run on a Python that has them. Both processes are ended by pid in
stop().

Reading: application(name) waits for a program on the bus; nodes(root) lists
(role, name, accessible) for every descendant, read afresh each time;
screen_extents, action_names and text read one of them.
"""

import os
import subprocess

import harness

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Session:
    def __init__(self, display):
        self._bus = None
        self._launcher = None
        try:
            self._bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                         env=display.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            # The daemon prints its address once it accepts connections.
            self.address = self._bus.stdout.readline().decode().strip()
            if not self.address:
                raise RuntimeError("dbus-daemon ended before it printed its address")
            display.env["DBUS_SESSION_BUS_ADDRESS"] = self.address
            display.env.pop("NO_AT_BRIDGE", None)
            self._launcher = subprocess.Popen([AT_SPI_BUS_LAUNCHER, "--launch-immediately"], env=display.env,
                                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # The reader in this process finds the accessibility bus through
            # the session bus too.
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
            Atspi.init()
            harness.wait_until(self._accessibility_bus_up, message="the accessibility bus did not come up")
        except BaseException:
            self.stop()
            raise

    def _accessibility_bus_up(self):
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                              "org.a11y.Bus.GetAddress"], env=dict(os.environ), capture_output=True, text=True)
        return out.returncode == 0 and "unix:" in out.stdout

    def stop(self):
        """Ends the launcher (which ends the accessibility bus it started) and
        the session bus, by pid."""
        harness._end_process(self._launcher)
        harness._end_process(self._bus)
        if self._bus and self._bus.stdout:
            self._bus.stdout.close()

    @staticmethod
    def application(name, timeout=harness.DEFAULT_TIMEOUT):
        """Waits until a program of that name is on the accessibility bus and
        returns its accessible."""
        def find():
            desktop = Atspi.get_desktop(0)
            desktop.clear_cache()
            for i in range(desktop.get_child_count()):
                child = desktop.get_child_at_index(i)
                if child is not None and child.get_name() == name:
                    return child
            return None
        return harness.wait_until(find, timeout, interval=0.1, message="%s is not on the accessibility bus" % name)


def nodes(root):
    """(role name, name, accessible) for every descendant of root, depth
    first, read without AT-SPI's cache. Defunct objects are left out."""
    root.clear_cache()
    found = []

    def walk(node):
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is None or child.get_state_set().contains(Atspi.StateType.DEFUNCT):
                continue
            found.append((child.get_role_name(), child.get_name(), child))
            walk(child)

    walk(root)
    return found


def screen_extents(node):
    """(x, y, width, height) on the screen."""
    r = node.get_extents(Atspi.CoordType.SCREEN)
    return r.x, r.y, r.width, r.height


def action_names(node):
    return [node.get_action_name(i) for i in range(node.get_n_actions())]


def text(node):
    """What a text field holds, read afresh."""
    node.clear_cache()
    return node.get_text(0, -1)
