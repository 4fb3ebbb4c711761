"""A test case base for the real program: one X display and one page server
per test module, a fresh program per test, where the main window's parts lie
(client coordinates) and what they look like.

The program under test is the test copy of torvane (TORVANE_APP): the same
program, but it takes its site from TORVANE_TEST_SITE_ADDRESS at start-up, so
each run points it at its own page server on a free port, whatever site the
build was given. The shipped torvane (TORVANE_SHIPPED_APP) keeps the site it
was built with (TORVANE_BUILT_SITE)."""

import os
import stat
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

# The variable the test copy takes its site from.
SITE_VARIABLE = "TORVANE_TEST_SITE_ADDRESS"

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

SCREEN = (1920, 1080)
COMPACT = (769, 450, 381, 179)    # centred on the screen
PAGE_NORMAL = (470, 130, 980, 820)
MAXIMIZED = {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"}

# Client rectangles (x, y, width, height) in the compact window.
KEYWORD = (41, 79, 105, 20)
SELLER = (152, 79, 122, 20)
QUERY = (280, 80, 60, 20)
TITLE = (17, 10, 230, 12)
LOGO = (17, 158, 57, 18)
LINK = (263, 160, 98, 14)
BACKGROUND = (200, 140)           # a point of the bare window background
BAR_HEIGHT, FOOTER_HEIGHT = 31, 22

# The caption buttons stand at the right end of the title bar, at these
# distances of their left edge from the window's right edge.
CLOSE_FROM_RIGHT, MAXIMIZE_FROM_RIGHT, MINIMIZE_FROM_RIGHT = 28, 56, 84
BUTTON_SIZE = (28, 31)

BAR = (0, 166, 218)
WINDOW = (238, 253, 255)
OUTLINE = (128, 223, 255)
PILL = (213, 234, 255)
PILL_TEXT = (0, 0, 153)
TITLE_TEXT = (205, 239, 180)
LINK_TEXT = (206, 222, 240)
WHITE = (255, 255, 255)
FRAME_NORMAL = (78, 160, 209)
FRAME_HOVER = (123, 228, 255)
PAGE = (0x30, 0x90, 0x40)         # the test page's background
BROWSER = "torvane-test-browser.desktop"


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def caption_button(window_width, from_right):
    return (window_width - from_right, 0) + BUTTON_SIZE


def asset_over(name, ground):
    """An asset picture blended over a ground: a flat colour, or a function
    of (x, y) in the picture that gives the colour beneath that pixel. As a
    harness.Image."""
    width, height, channels, px = harness.read_png(os.path.join(ASSETS, name))
    under = ground if callable(ground) else lambda x, y: ground
    rgb = bytearray()
    for i in range(0, len(px), channels):
        alpha = px[i + 3] if channels == 4 else 255
        beneath = under((i // channels) % width, (i // channels) // width)
        rgb += bytes(round((px[i + c] * alpha + beneath[c] * (255 - alpha)) / 255) for c in range(3))
    return harness.Image(width, height, bytes(rgb))


def shows_button_picture(shot, window_width, from_right, picture):
    """Whether the caption button at from_right shows picture (an asset) over
    the title bar, with the window's outline along the top row. The bar's
    darker edge lines, stretched over its lowest rows and, at the window's
    right edge, over its rightmost columns, are left out."""
    x, y, w, h = caption_button(window_width, from_right)
    expected = asset_over(picture, lambda px, py: OUTLINE if py == 0 else BAR)
    return differing_pixels(shot.crop((x, y, w, h)), expected, (0, 0, w - 2, h - 2), tolerance=3) == 0


def differing_pixels(a, b, rect, tolerance):
    """How many pixels of rect (x, y, w, h), in both images' coordinates,
    differ by more than tolerance in some channel."""
    x0, y0, w, h = rect
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w)
               if any(abs(p - q) > tolerance for p, q in zip(a.pixel(x, y), b.pixel(x, y))))


def ink(image, rect, ground=WHITE, threshold=60):
    """The pixels of rect that stand out from the ground (text, caret), as a
    list of (x, y, (r, g, b))."""
    x0, y0, w, h = rect
    found = []
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            p = image.pixel(x, y)
            if max(abs(a - b) for a, b in zip(p, ground)) > threshold:
                found.append((x, y, p))
    return found


def interior(rect):
    """The inside of a field: its rectangle less the one-pixel frame."""
    x, y, w, h = rect
    return x + 1, y + 1, w - 2, h - 2


def caret_columns(image, rect):
    """The columns of a field's ink when that ink is no more than a caret (a
    vertical line one or two pixels wide), else None."""
    columns = sorted({x for x, _, _ in ink(image, interior(rect))})
    return columns if len(columns) <= 2 and (len(columns) < 2 or columns[1] == columns[0] + 1) else None


def text_look(image, rect):
    """What a field shows, judged by its ink: "empty" (nothing but maybe the
    caret), "grey" text (no pixel darker than the grey text colour allows
    for) or "black" text."""
    if caret_columns(image, rect) is not None:
        return "empty"
    darkest = min(min(p) for _, _, p in ink(image, interior(rect)))
    return "black" if darkest < 60 else "grey" if darkest >= 90 else "mixed (darkest %d)" % darkest


def wait_for(get, wanted, what, timeout=harness.DEFAULT_TIMEOUT):
    """Polls get() until it returns wanted; on a timeout, says what was last
    seen."""
    seen = []

    def matches():
        seen[:] = [get()]
        return seen[0] == wanted

    try:
        harness.wait_until(matches, timeout)
    except harness.Timeout:
        raise harness.Timeout("%s: %r, expected %r" % (what, seen[0], wanted)) from None


class PropertySpy:
    """Every value that properties of a window take (xprop -spy), for a
    change too brief to catch by polling, such as a minimise that the program
    undoes at once. Ended by pid in stop()."""

    def __init__(self, display, window, *names):
        self.lines = []
        self._lock = threading.Lock()
        self.process = subprocess.Popen(["xprop", "-spy", "-id", str(window.wid)] + list(names), env=display.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # xprop prints each property once at the start.
        harness.wait_until(lambda: len(self.seen()) >= len(names), message="xprop -spy printed nothing")

    def _read(self):
        for line in self.process.stdout:
            with self._lock:
                self.lines.append(line.strip())

    def seen(self):
        with self._lock:
            return list(self.lines)

    def stop(self):
        harness._end_process(self.process)
        self._reader.join(timeout=5)
        self.process.stdout.close()


def program_argv(program):
    """How to start the program: on its own, or after the runner that
    $TORVANE_APP_RUNNER names (a command and its arguments, separated by
    spaces), such as Wine for the Windows build."""
    runner = os.environ.get("TORVANE_APP_RUNNER", "").split()
    return runner + [program]


class RecordingBrowser:
    """The desktop's default handler for web addresses, in a display's private
    XDG directories, registered the way the desktop registers a browser: a
    desktop entry whose command appends the address it is given to a file,
    named in mimeapps.list as the handler of http and https addresses."""

    ENTRY = "torvane-test-browser.desktop"

    def __init__(self, display):
        home = display.home
        self.path = os.path.join(home, "opened.txt")
        script = os.path.join(home, "open-address")
        with open(script, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % self.path)
        os.chmod(script, stat.S_IRWXU)
        applications = os.path.join(home, "data", "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, self.ENTRY), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Test browser\nExec=%s %%u\nNoDisplay=true\n"
                    "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n" % script)
        with open(os.path.join(home, "config", "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\nx-scheme-handler/http=%s\nx-scheme-handler/https=%s\n" %
                    (self.ENTRY, self.ENTRY))

    def opened(self):
        """The addresses handed to the browser, oldest first."""
        if not os.path.exists(self.path):
            return []
        with open(self.path) as f:
            return f.read().splitlines()


class AppCase(unittest.TestCase):
    """One display and one page server for the module; start() launches the
    test copy, with the page server as its site, for one test and waits until
    it is up with both tips showing."""

    # How long the program may take to show its window.
    START_TIMEOUT = harness.DEFAULT_TIMEOUT
    # The size of the module's screen.
    SCREEN_SIZE = SCREEN

    @classmethod
    def setUpClass(cls):
        cls.program = harness.binary("TORVANE_APP")
        cls.display = harness.Display(*cls.SCREEN_SIZE)
        cls.addClassCleanup(cls.display.stop)
        # A steady caret, so that a screenshot never falls between blinks.
        settings = os.path.join(cls.display.home, "config", "gtk-3.0")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "settings.ini"), "w") as f:
            f.write("[Settings]\ngtk-cursor-blink=false\ngtk-enable-animations=false\n")
        cls.server = harness.PageServer(background="#%02x%02x%02x" % PAGE, pages=cls.SITE_PAGES, held=cls.SITE_HELD)
        cls.addClassCleanup(cls.server.stop)
        # The site the test copy is given: the page server.
        cls.site = cls.server.origin

    # Pages of the site's server beyond its reporting page, and the paths whose
    # answers wait for the server's release() (see harness.PageServer).
    SITE_PAGES = {}
    SITE_HELD = ("/held",)

    def start(self, program=None, site=None, env=None):
        """Launches a program (the test copy unless told) with the pointer
        parked off its window and waits for the compact window with both tips
        showing. SITE_VARIABLE is set to site, or to the page server's origin;
        env is added to the display's environment."""
        self.display.mouse_move(self.SCREEN_SIZE[0] - 20, self.SCREEN_SIZE[1] - 20)
        self.app = self.display.launch(program_argv(program or self.program), dict(env or {}, **{SITE_VARIABLE: site or self.site}))
        self.addCleanup(self.app.stop)
        self.window = self.app.main_window(timeout=self.START_TIMEOUT)
        wait_for(self.fields_look, ("grey", "grey"), "the fields after start-up (keyword, seller)")
        return self.app

    def maximised(self):
        """Whether the window manager shows the main window maximised."""
        return MAXIMIZED <= self.window.net_wm_state()

    def at(self, x, y):
        """A client point of the main window in root coordinates."""
        return self.window.point(x, y)

    def shot(self):
        """The main window's area of a screenshot (client coordinates)."""
        return self.display.screenshot().crop(self.window.geometry())

    def fields_look(self, image=None):
        image = image or self.shot()
        return text_look(image, KEYWORD), text_look(image, SELLER)

    def save(self, image, name):
        """Keeps an image as a test artifact and returns its path."""
        path = os.path.join(harness.artifact_dir(), name)
        image.save_png(path)
        return path

    def query(self, seller, keyword):
        """Types both fields (the keyword field has the focus at start-up),
        presses Enter and waits until the page reports and the window is
        maximised; returns the reported href."""
        count = len(self.server.reports()) + 1
        self.display.type_text(keyword)
        self.display.key("Tab")
        self.display.type_text(seller)
        self.display.key("Return")
        _, href = self.server.wait_for_report(count=count, timeout=60)
        harness.wait_until(self.maximised, message="the window is not maximised")
        harness.wait_until(lambda: self.window.geometry() == (0, 0) + self.SCREEN_SIZE,
                           message="the maximised window does not cover the screen")
        return href
