"""End-to-end test harness: a private X server with a window manager, the
program under test, and ways to drive it and read it back through X.

Standard library only. The tools it runs are Xvfb, openbox, xdotool, xprop,
xwininfo (x11-utils), import (ImageMagick), xclip, and for input methods
dbus-daemon and ibus with its Pinyin engine, installed by
scripts/install-deps.sh --test.

What it offers:
- wait_until(condition, timeout): polls a condition; the only way tests wait.
- Display: Xvfb + openbox; run() a tool on it, launch() a program; pointer and
  keys (mouse_move, mouse_down, mouse_up, click, drag, type_text with non-ASCII
  text, key); screenshot() as an Image (pixel, count, crop, save_png);
  files_written() under the private home.
- read_png(path): a PNG file's pixels, as the pictures the program shows.
- Selection: text offered as the clipboard or the primary selection (xclip).
- InputMethod: a private D-Bus session and an ibus daemon (with its XIM
  server) on a Display with one engine selected; env for the programs that
  should use it, GTK's or X's input method alike.
- App: a launched program; send() a line to its stdin, wait_for_line() on its
  stdout (mark() first to wait only for what follows), windows(),
  main_window(), new_window() for dialogs and tooltips, wait_exit(), stop().
- Window: geometry(), point(), net_wm_state(), property(), cardinals(),
  title(), is_viewable(), screenshot().
- PageServer: pages on 127.0.0.1, on a free port picked for each server, that
  report location.href (when loaded and when only the fragment changes), and
  each key pressed in them as a request for /key?k=<key>; origin, reports(),
  wait_for_report(), requests(), pages held until release().
- serialized_href(address): what location.href reports for an address.
- binary(variable), artifact_dir(): the program under test (from ctest's
  environment) and where screenshots are left for people to look at.
- main(): runs a test script's tests, or says which tools are missing and
  exits with SKIP_STATUS, which ctest reports as a skipped test.

Typical use, in a unittest.TestCase:

    class T(unittest.TestCase):
        @classmethod
        def setUpClass(cls):
            cls.display = harness.Display()          # Xvfb 1920x1080x24 + openbox
            cls.addClassCleanup(cls.display.stop)

        def test_x(self):
            app = self.display.launch([binary])      # DISPLAY set, stdin/stdout piped
            self.addCleanup(app.stop)
            window = app.main_window()               # waits until it is mapped
            self.display.click(*window.point(10, 10))
            app.wait_for_line("click")               # waits on a line of its output
            harness.wait_until(lambda: window.geometry() == (470, 130, 980, 820))

    if __name__ == "__main__":
        harness.main()

Rules the harness keeps: it waits on conditions with a timeout, never on a fixed
sleep; every process it starts it ends by its process id (on failure too); it
needs no display beforehand and runs as root. HOME and the XDG directories of
the programs it launches point into a private temporary directory, so a test
can also check that a program wrote no files.
"""

import http.server
import os
import re
import shutil
import signal
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import zlib

DEFAULT_TIMEOUT = 15.0

# The exit status of a test script that cannot run here; ctest's
# SKIP_RETURN_CODE for these tests.
SKIP_STATUS = 77

# The tools the harness runs, and the Debian packages that bring them.
TOOLS = {
    "Xvfb": "xvfb",
    "openbox": "openbox",
    "xdotool": "xdotool",
    "xprop": "x11-utils",
    "xwininfo": "x11-utils",
    "xkbcomp": "x11-xkb-utils",
    "import": "imagemagick",
}


class Timeout(AssertionError):
    """A condition did not come true in time."""


def wait_until(condition, timeout=DEFAULT_TIMEOUT, interval=0.02, message=None):
    """Polls condition() until it returns a true value, and returns that value.
    Raises Timeout (an AssertionError) with message, or with the last value
    seen, when timeout seconds pass first."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = condition()
        if last:
            return last
        if time.monotonic() >= deadline:
            raise Timeout(message or "condition not met within %.1fs (last value: %r)" % (timeout, last))
        time.sleep(interval)


def _end_process(process, grace=5.0):
    """Ends one process we started, by its pid: SIGTERM, then SIGKILL."""
    if process is None or process.poll() is not None:
        return
    try:
        os.kill(process.pid, signal.SIGTERM)
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        os.kill(process.pid, signal.SIGKILL)
        process.wait(timeout=grace)
    except ProcessLookupError:
        pass


def descendants(pid):
    """The (pid, name) of every process below pid, read from /proc; a name
    is the kernel's, cut to 15 characters."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat_line = f.read()
        except OSError:
            continue
        # The name is in parentheses and may hold spaces; the parent's pid
        # follows the state after it.
        name = stat_line[stat_line.index("(") + 1:stat_line.rindex(")")]
        parent = int(stat_line[stat_line.rindex(")") + 2:].split()[1])
        children.setdefault(parent, []).append((int(entry), name))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child[0])
    return found


def web_processes(pid):
    """The pids of the WebKit web processes below pid."""
    return [child for child, name in descendants(pid) if name.startswith("WebKitWebProces")]


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Image:
    """A screenshot: width, height and RGB bytes, row by row."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    @staticmethod
    def from_ppm(data):
        # P6 <w> <h> <max> then one whitespace byte and the pixels.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError("not an 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        pixels = data[pos + 1:pos + 1 + width * height * 3]
        return Image(width, height, pixels)

    def pixel(self, x, y):
        """The (r, g, b) of one pixel."""
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def count(self, rect, colour, tolerance=0):
        """How many pixels in rect (x, y, w, h) are colour, within tolerance per channel."""
        x0, y0, w, h = rect
        n = 0
        for y in range(max(0, y0), min(self.height, y0 + h)):
            for x in range(max(0, x0), min(self.width, x0 + w)):
                if all(abs(a - b) <= tolerance for a, b in zip(self.pixel(x, y), colour)):
                    n += 1
        return n

    def crop(self, rect):
        x0, y0, w, h = rect
        rows = [self.rgb[((y0 + y) * self.width + x0) * 3:((y0 + y) * self.width + x0 + w) * 3] for y in range(h)]
        return Image(w, h, b"".join(rows))

    def save_png(self, path):
        """Writes the image as a PNG, for a person to look at."""
        raw = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(PNG_SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) +
                    chunk(b"IEND", b""))


def read_png(path):
    """An 8-bit RGB or RGBA, non-interlaced PNG as (width, height, channels,
    bytes row by row)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("%s is not a PNG" % path)
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour_type not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB or RGBA, not interlaced" % path)
            channels = 3 if colour_type == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    out, previous, i = bytearray(), bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        previous = line
    return width, height, channels, bytes(out)


class Window:
    """A top-level X window of a launched program, read back through X."""

    def __init__(self, display, wid):
        self.display = display
        self.wid = wid

    def geometry(self):
        """(x, y, width, height) of the window in root coordinates."""
        out = self.display.run(["xwininfo", "-id", str(self.wid)]).stdout

        def field(name):
            return int(re.search(r"%s:\s+(-?\d+)" % re.escape(name), out).group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))

    def point(self, x, y):
        """A point of the window (client coordinates) in root coordinates."""
        gx, gy, _, _ = self.geometry()
        return gx + x, gy + y

    def net_wm_state(self):
        """The _NET_WM_STATE atoms as a set of names without the prefix
        (for example {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"})."""
        out = self.display.run(["xprop", "-id", str(self.wid), "_NET_WM_STATE"]).stdout
        if "=" not in out:
            return set()
        atoms = out.split("=", 1)[1]
        return {a.strip().replace("_NET_WM_STATE_", "") for a in atoms.split(",") if a.strip()}

    def property(self, name):
        """The value xprop gives for one property (the text after its "=" or
        ":"), or None when the window does not have it."""
        out = self.display.run(["xprop", "-id", str(self.wid), name]).stdout.strip()
        m = re.match(r"^[^\s:=(]+(?:\([^)]*\))?\s*[:=]\s*(.*)$", out, re.S)
        return m.group(1) if m and "not found" not in out and "no such atom" not in out else None

    def cardinals(self, name):
        """A property of 32-bit numbers (such as _NET_WM_ICON) as a list of ints,
        read whole (xprop stops at 250000 bytes unless told otherwise)."""
        out = self.display.run(["xprop", "-len", "67108864", "-id", str(self.wid), "-f", name, "32c", "=$0+",
                                name]).stdout
        return [int(v) for v in out.split("=", 1)[1].split(",")] if "=" in out else []

    def title(self):
        value = self.property("_NET_WM_NAME")
        return value.strip('"') if value else None

    def is_viewable(self):
        out = self.display.run(["xwininfo", "-id", str(self.wid)]).stdout
        return "IsViewable" in out

    def screenshot(self):
        """The window's area of a screenshot of the whole screen (so what lies
        above it, such as a dialog, shows too)."""
        return self.display.screenshot().crop(self.clipped_geometry())

    def clipped_geometry(self):
        x, y, w, h = self.geometry()
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.display.width, x + w), min(self.display.height, y + h)
        return x0, y0, x1 - x0, y1 - y0


class App:
    """A program started on the display: stdin and stdout are pipes; every
    line it writes is kept, and a test can wait for one."""

    def __init__(self, display, argv, env=None):
        self.display = display
        self.lines = []
        self._cond = threading.Condition()
        full_env = dict(display.env)
        full_env.update(env or {})
        self.process = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=full_env)
        self.stderr = []
        self._reader = threading.Thread(target=self._read, args=(self.process.stdout, self.lines), daemon=True)
        self._err_reader = threading.Thread(target=self._read, args=(self.process.stderr, self.stderr), daemon=True)
        self._reader.start()
        self._err_reader.start()

    def _read(self, stream, into):
        for raw in iter(stream.readline, b""):
            with self._cond:
                into.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self._cond.notify_all()

    @property
    def pid(self):
        return self.process.pid

    def send(self, line):
        """Writes one line to the program's standard input."""
        self.process.stdin.write((line + "\n").encode("utf-8"))
        self.process.stdin.flush()

    def wait_for_line(self, pattern, timeout=DEFAULT_TIMEOUT, start=0):
        """Waits for a line of output, from index start on, that matches the
        regular expression pattern (re.search); returns the match. Use mark()
        before an action to wait only for lines that follow it."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                for line in self.lines[start:]:
                    m = regex.search(line)
                    if m:
                        return m
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self.process.poll() is not None and not self._reader.is_alive():
                    raise Timeout("no line matching %r within %.1fs; output so far:\n%s\nstderr:\n%s" %
                                  (pattern, timeout, "\n".join(self.lines[start:]), "\n".join(self.stderr[-20:])))
                self._cond.wait(min(remaining, 0.1))

    def mark(self):
        """The index of the next output line, for wait_for_line(start=...)."""
        with self._cond:
            return len(self.lines)

    def lines_since(self, start):
        with self._cond:
            return list(self.lines[start:])

    def windows(self, visible=True):
        """Ids of this program's top-level windows (by _NET_WM_PID)."""
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--pid", str(self.pid)]
        out = self.display.run(args).stdout
        return [int(w) for w in out.split()]

    def main_window(self, timeout=DEFAULT_TIMEOUT):
        """Waits until the program has exactly one viewable top-level window
        and returns it."""
        wids = wait_until(lambda: (lambda w: w if len(w) == 1 else None)(self.windows()), timeout,
                          message="no single mapped window of pid %d" % self.pid)
        return Window(self.display, wids[0])

    def new_window(self, known, timeout=DEFAULT_TIMEOUT):
        """Waits for a viewable window of this program that is not in known
        (a list of Window or ids), such as a dialog, and returns it."""
        known_ids = {w.wid if isinstance(w, Window) else w for w in known}
        wid = wait_until(lambda: next((w for w in self.windows() if w not in known_ids), None), timeout,
                         message="no new window of pid %d" % self.pid)
        return Window(self.display, wid)

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and returns its exit status."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Timeout("pid %d still running after %.1fs" % (self.pid, timeout))

    def stop(self):
        """Ends the program by its pid (closing its stdin first)."""
        try:
            self.process.stdin.close()
        except (BrokenPipeError, OSError):
            pass
        _end_process(self.process)
        self._reader.join(timeout=5)
        self._err_reader.join(timeout=5)
        self.process.stdout.close()
        self.process.stderr.close()


class Display:
    """Xvfb on a free display number plus openbox, both ended by pid in stop().
    env is the environment for programs on this display."""

    def __init__(self, width=1920, height=1080, depth=24, window_manager=True):
        self.width = width
        self.height = height
        self._xvfb = None
        self._wm = None
        self.home = tempfile.mkdtemp(prefix="torvane-e2e-")
        try:
            self._start_xvfb(width, height, depth)
            self.env = self._environment()
            if window_manager:
                self._start_openbox()
        except BaseException:
            self.stop()
            raise

    def _start_xvfb(self, width, height, depth):
        read_fd, write_fd = os.pipe()
        try:
            self._xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx%d" % (width, height, depth),
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            # Xvfb writes the display number once it accepts connections.
            while not number.endswith(b"\n"):
                byte = pipe.read(1)
                if not byte:
                    raise RuntimeError("Xvfb ended before it was ready")
                number += byte
        self.display = ":" + number.decode().strip()

    def _environment(self):
        env = dict(os.environ)
        for d in ("cache", "config", "data", "runtime"):
            os.makedirs(os.path.join(self.home, d), mode=0o700, exist_ok=True)
        env.update({
            "DISPLAY": self.display,
            "HOME": self.home,
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"),
            # No accessibility bus to wait for.
            "NO_AT_BRIDGE": "1",
            "LANG": env.get("LANG", "C.UTF-8"),
        })
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def _start_openbox(self):
        self._wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)

        def wm_ready():
            out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout
            return "window id" in out

        wait_until(wm_ready, message="openbox did not start")

    def stop(self):
        """Ends openbox and Xvfb by pid and removes the private home."""
        _end_process(self._wm)
        _end_process(self._xvfb)
        shutil.rmtree(self.home, ignore_errors=True)

    def run(self, argv, check=False, timeout=DEFAULT_TIMEOUT):
        """Runs a tool on this display and returns the CompletedProcess."""
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, check=check, timeout=timeout)

    def launch(self, argv, env=None):
        """Starts a program on this display; end it with App.stop()."""
        return App(self, argv, env)

    def files_written(self):
        """Files that programs have written under the private home."""
        found = []
        for root, _, files in os.walk(self.home):
            found.extend(os.path.relpath(os.path.join(root, f), self.home) for f in files)
        return sorted(found)

    # Pointer and keyboard, through XTEST.

    def xdotool(self, *args):
        return self.run(["xdotool"] + [str(a) for a in args], check=True)

    def mouse_move(self, x, y):
        """Moves the pointer and waits until X reports it there (xdotool's own
        --sync never returns when the pointer is there already)."""
        self.xdotool("mousemove", x, y)
        wait_until(lambda: self.pointer() == (x, y), message="pointer did not reach (%d, %d)" % (x, y))

    def mouse_down(self, button=1):
        self.xdotool("mousedown", button)

    def mouse_up(self, button=1):
        self.xdotool("mouseup", button)

    def click(self, x, y, button=1, repeat=1):
        self.mouse_move(x, y)
        self.xdotool("click", "--repeat", repeat, button)

    def drag(self, start, end, button=1, steps=10):
        """Presses at start, moves to end in steps and releases there."""
        self.mouse_move(*start)
        self.mouse_down(button)
        for i in range(1, steps + 1):
            self.xdotool("mousemove", start[0] + (end[0] - start[0]) * i // steps,
                         start[1] + (end[1] - start[1]) * i // steps)
        self.mouse_up(button)

    def type_text(self, text, delay_ms=30):
        """Types text into the focused window. Non-ASCII characters get keys of
        their own first (see map_characters)."""
        self.map_characters(text)
        self.xdotool("type", "--delay", delay_ms, text)

    # Keycodes whose keys (media and launcher keys) the keyboard map may give away.
    _SPARE_KEYCODES = list(range(210, 256))

    def map_characters(self, text):
        """Gives each non-ASCII character of text a key of its own in the
        server's keyboard map, once. Left to itself xdotool binds such a
        character to a scratch key just for the keystroke and unbinds it right
        after; a client that reads the map a moment late then sees another
        character, so typing would depend on timing."""
        if not hasattr(self, "_mapped"):
            self._mapped = {}
        wanted = [c for c in dict.fromkeys(text) if ord(c) > 127 and c not in self._mapped]
        if not wanted:
            return
        if len(self._mapped) + len(wanted) > len(self._SPARE_KEYCODES):
            raise RuntimeError("too many distinct non-ASCII characters for the spare keys")
        path = os.path.join(self.home, "keymap.xkb")
        self.run(["xkbcomp", "-xkb", self.display, path], check=True)
        with open(path) as f:
            keymap = f.read()
        for c in wanted:
            self._mapped[c] = self._SPARE_KEYCODES[len(self._mapped)]
        lines = []
        for c, code in self._mapped.items():
            keymap = re.sub(r"\n\s*key <I%d> \{[^\n]*" % code, "", keymap)
            lines.append("    key <I%d> { [ U%04X ] };" % (code, ord(c)))
        symbols = keymap.index("xkb_symbols")
        end = keymap.index("\n};", symbols)
        keymap = keymap[:end] + "\n" + "\n".join(lines) + keymap[end:]
        with open(path, "w") as f:
            f.write(keymap)
        self.run(["xkbcomp", "-w", "0", path, self.display], check=True)
        os.remove(path)

    def key(self, *keys):
        """Presses key combinations by keysym name, such as "Return" or "shift+Tab"."""
        self.xdotool("key", "--delay", 30, *keys)

    def pointer(self):
        out = self.run(["xdotool", "getmouselocation", "--shell"]).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def active_window(self):
        out = self.run(["xdotool", "getactivewindow"]).stdout.strip()
        return int(out) if out.isdigit() else None

    # Reading the screen back.

    def screenshot(self, save_as=None):
        """A screenshot of the whole screen as an Image; save_as also writes it
        as a PNG."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env, capture_output=True,
                              check=True, timeout=DEFAULT_TIMEOUT).stdout
        image = Image.from_ppm(data)
        if save_as:
            image.save_png(save_as)
        return image


class Selection:
    """Text offered as an X selection ("clipboard" or "primary") by xclip,
    ended by pid in stop()."""

    def __init__(self, display, text, selection="clipboard"):
        self.process = subprocess.Popen(["xclip", "-quiet", "-selection", selection], env=display.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.process.stdin.write(text.encode("utf-8"))
        self.process.stdin.close()
        wait_until(lambda: display.run(["xclip", "-o", "-selection", selection]).stdout == text,
                   message="xclip does not offer %r as the %s" % (text, selection))

    def stop(self):
        _end_process(self.process)


class InputMethod:
    """A private D-Bus session bus and an ibus daemon (with its XIM server) on
    a Display, with one engine selected, such as "libpinyin"; both ended by
    pid in stop(). env is the display's environment plus what a GTK program
    or another X program (over XIM) needs to use the input method."""

    def __init__(self, display, engine):
        self.display = display
        self._bus = None
        self._daemon = None
        try:
            self._bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                         env=display.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            address = self._bus.stdout.readline().decode().strip()
            if not address:
                raise RuntimeError("dbus-daemon did not start")
            # GTK programs reach ibus through its module, other X programs
            # (Wine's) through its XIM server.
            self.env = dict(display.env, DBUS_SESSION_BUS_ADDRESS=address, GTK_IM_MODULE="ibus",
                            XMODIFIERS="@im=ibus")
            self._daemon = subprocess.Popen(
                ["ibus-daemon", "--xim", "--panel=disable", "--emoji-extension=disable"], env=self.env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

            def selected():
                subprocess.run(["ibus", "engine", engine], env=self.env, capture_output=True, timeout=DEFAULT_TIMEOUT)
                out = subprocess.run(["ibus", "engine"], env=self.env, capture_output=True, text=True,
                                     timeout=DEFAULT_TIMEOUT).stdout
                return out.strip() == engine

            wait_until(selected, timeout=30, interval=0.2, message="ibus did not take the engine %s" % engine)
        except BaseException:
            self.stop()
            raise

    def stop(self):
        _end_process(self._daemon)
        _end_process(self._bus)
        if self._bus is not None:
            self._bus.stdout.close()


class PageServer:
    """A web server on 127.0.0.1 whose every page reports the address it was
    opened with: the page's script requests /report?href=<location.href>, and
    reports() lists them. A page under /held is answered only after
    release(), so a test can look at the web view before its first page
    arrives. pages gives other answers by path: {path: (status, headers,
    body)}, headers a dict and body bytes, for pages of a test's own or for
    responses such as downloads. The port is a free one the system picks for
    each server (unless port names one, for a test that serves again where a
    refused address pointed), so runs side by side never meet on one; origin
    gives the address. Ends in stop()."""

    PAGE = ("<!doctype html><html><head><meta charset='utf-8'><title>report</title></head>"
            "<body style='margin:0;background:%s'><h1>page</h1><script>"
            "function report() { fetch('/report?href=' + encodeURIComponent(location.href)); }"
            "report(); window.addEventListener('hashchange', report);"
            "document.addEventListener('keydown', function (e) {"
            " fetch('/key?k=' + encodeURIComponent(e.key)); });"
            "</script></body></html>")

    def __init__(self, background="#2040c0", pages=None, port=0):
        self.background = background
        self.pages = dict(pages or {})
        self._reports = []
        self._requests = []
        self._cond = threading.Condition()
        self._released = threading.Event()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                parsed = urllib.parse.urlsplit(self.path)
                with server._cond:
                    server._requests.append((time.monotonic(), self.path))
                    server._cond.notify_all()
                if parsed.path == "/key":
                    body, kind = b"ok", "text/plain"
                elif parsed.path == "/report":
                    href = urllib.parse.parse_qs(parsed.query).get("href", [""])[0]
                    with server._cond:
                        server._reports.append((time.monotonic(), href))
                        server._cond.notify_all()
                    body, kind = b"ok", "text/plain"
                elif parsed.path in server.pages:
                    status, headers, body = server.pages[parsed.path]
                    self.send_response(status)
                    for name, value in headers.items():
                        self.send_header(name, value)
                    self.send_header("Content-Length", str(len(body)))
                    self.send_header("Cache-Control", "no-store")
                    self.end_headers()
                    self.wfile.write(body)
                    return
                elif parsed.path.startswith("/held") and not server._released.wait(DEFAULT_TIMEOUT * 2):
                    self.send_response(503)
                    self.end_headers()
                    return
                elif parsed.path == "/favicon.ico":
                    self.send_response(404)
                    self.end_headers()
                    return
                else:
                    body, kind = (server.PAGE % server.background).encode("utf-8"), "text/html; charset=utf-8"
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True
            allow_reuse_address = True

            def handle_error(self, request, client_address):
                # A web view that drops a connection it no longer needs is no failure.
                if not isinstance(sys.exc_info()[1], ConnectionError):
                    super().handle_error(request, client_address)

        self._server = Server(("127.0.0.1", port), Handler)
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    @property
    def origin(self):
        """The scheme and host of the server, e.g. http://127.0.0.1:40123."""
        return "http://127.0.0.1:%d" % self.port

    def reports(self):
        """The addresses pages reported, oldest first."""
        with self._cond:
            return [href for _, href in self._reports]

    def wait_for_report(self, timeout=DEFAULT_TIMEOUT, count=1):
        """Waits until count reports have arrived; returns (time, href) of the
        last of them (time from time.monotonic())."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while len(self._reports) < count:
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise Timeout("no page report within %.1fs; requests: %r" % (timeout, self._requests))
                self._cond.wait(remaining)
            return self._reports[count - 1]

    def release(self):
        """Lets the pages under /held be answered."""
        self._released.set()

    def requests(self):
        """The paths requested so far, oldest first."""
        with self._cond:
            return [path for _, path in self._requests]

    def first_request_time(self):
        with self._cond:
            return self._requests[0][0] if self._requests else None

    def stop(self):
        self._released.set()
        self._server.shutdown()
        self._server.server_close()
        self._thread.join(timeout=5)


def serialized_href(address):
    """The address as a page's location.href gives it back: the URL standard
    percent-encodes, in the fragment, controls, space, '"', '<', '>', '`' and
    every non-ASCII character (as UTF-8). Only the fragment is rewritten: use
    addresses whose other parts are already in serialized form."""
    if "#" not in address:
        return address
    head, fragment = address.split("#", 1)
    out = []
    for ch in fragment:
        if ord(ch) <= 0x20 or ord(ch) >= 0x7F or ch in '"<>`':
            out.extend("%%%02X" % b for b in ch.encode("utf-8"))
        else:
            out.append(ch)
    return head + "#" + "".join(out)


def binary(variable):
    """The path of a program under test, from the environment variable that
    ctest sets (for example TORVANE_PROBE)."""
    path = os.environ.get(variable)
    if not path or not os.path.exists(path):
        raise RuntimeError("%s does not name a built program (run through ctest, or set it)" % variable)
    return path


def artifact_dir():
    """Where tests leave screenshots for a person to look at: $TORVANE_E2E_ARTIFACTS,
    or a temporary directory."""
    path = os.environ.get("TORVANE_E2E_ARTIFACTS") or os.path.join(tempfile.gettempdir(), "torvane-e2e-artifacts")
    os.makedirs(path, exist_ok=True)
    return path


def missing_tools():
    """The tools of TOOLS that are not on PATH."""
    return [tool for tool in TOOLS if shutil.which(tool) is None]


def main():
    """Runs the test script's tests. When a tool the harness needs is missing,
    says which (and which packages bring them) and exits with SKIP_STATUS
    instead of failing on the first tool it starts."""
    missing = missing_tools()
    if missing:
        packages = sorted({TOOLS[tool] for tool in missing})
        print("skipped: the end-to-end tests need %s, not found on PATH; install the Debian packages %s "
              "(bash scripts/install-deps.sh --test does)" % (", ".join(missing), " ".join(packages)))
        sys.exit(SKIP_STATUS)
    unittest.main(verbosity=2)
