"""The page as a seller uses it, one action after another on the query page,
each with the outcome it must have: new windows, popups and downloads go to
the default browser and open no window and save no file, but downloads that
no click started (from hidden frames) go nowhere; file links and
custom schemes go nowhere; mailto goes to the mail handler; an unreachable
site, a refused connection and a certificate error show the tool's error
page, which retries; a killed web process comes back by itself, and shows the
error page when it dies again at once; F5, Ctrl+R, the zoom keys, Ctrl and
the wheel, Alt+Left and Alt+Right act on the page; permissions are denied and
the page's own dialogs work.

The default handlers are test ones, registered in the private XDG directories
the way a desktop registers them (see install_default_handler): they append
the address they are given to a file, so the test sees every address the
program handed to the desktop, in order."""

import os
import shutil
import signal
import socket
import ssl
import stat
import subprocess
import tempfile
import threading
import urllib.parse
import unittest

from app_case import BAR, PAGE, SCREEN, WINDOW, AppCase, harness

HANDLER = "torvane-test-handler.desktop"
# What the test handler takes: web and mail addresses, a custom scheme and
# plain text files, so that a wrongful launch of any of them is recorded too.
HANDLED_TYPES = ["x-scheme-handler/http", "x-scheme-handler/https", "x-scheme-handler/mailto",
                 "x-scheme-handler/torvane-test", "text/plain"]

# Where the page lies on the screen in the maximised window, and its size.
PAGE_ORIGIN = (1, 31)
PAGE_AREA = (1, 31, SCREEN[0] - 2, SCREEN[1] - 31 - 22)
RULER = (200, 30, 160)
RULER_BOX = (20, 500, 400, 30)     # left, top, width, height in page pixels at 100%
CELL = (220, 60)

# The cells of the query page: name, label, the element.
CELLS = [
    ("blank", '<a target="_blank" href="/blank-target">%s</a>'),
    ("popup", "<button onclick=\"window.open('/popup-target')\">%s</button>"),
    ("download", '<a href="/download">%s</a>'),
    ("redirected-download", '<a href="/to-download">%s</a>'),
    ("a-download", '<a download href="/saved.txt">%s</a>'),
    ("file", '<a href="{file_url}">%s</a>'),
    ("custom", '<a href="torvane-test:open?x=1">%s</a>'),
    ("mailto", '<a href="mailto:shop@example.com">%s</a>'),
    ("second", '<a href="/second">%s</a>'),
    ("refused", '<a href="http://127.0.0.1:{refused_port}/again">%s</a>'),
    ("refused-f5", '<a href="http://127.0.0.1:{refused_f5_port}/again">%s</a>'),
    ("dns", '<a href="http://torvane-test.invalid/">%s</a>'),
    ("tls", '<a href="https://127.0.0.1:{tls_port}/">%s</a>'),
    ("confirm", "<button onclick=\"tell('confirm ' + confirm('继续吗？'))\">%s</button>"),
    ("alert", "<button onclick=\"alert('提示'); tell('alert closed')\">%s</button>"),
    ("permissions", '<button onclick="askPermissions()">%s</button>'),
    ("ping", "<button onclick=\"tell('ping')\">%s</button>"),
    ("flood", '<a href="/flood">%s</a>'),
]
# The downloads the page of hidden frames starts by itself, one a frame.
FLOOD = 40
COLUMNS = 4

SCRIPT = """
const id = Math.random().toString(36).slice(2, 10);
function tell(what) {
  fetch('/event?id=' + id + '&what=' + encodeURIComponent(what));
}
addEventListener('pageshow', () => {
  fetch('/report?href=' + encodeURIComponent(location.href));
  tell('show ' + location.pathname);
});
function askPermissions() {
  navigator.geolocation.getCurrentPosition(() => tell('location granted'),
                                           e => tell('location error ' + e.code));
  Notification.requestPermission().then(r => tell('notifications ' + r));
  if (navigator.mediaDevices)
    navigator.mediaDevices.getUserMedia({video: true, audio: true})
      .then(() => tell('media granted'), e => tell('media refused ' + e.name));
  else
    tell('media refused no-api');
}
"""


def cell_rect(index):
    """(left, top, width, height) of a cell in page pixels."""
    col, row = index % COLUMNS, index // COLUMNS
    return 20 + col * 240, 20 + row * 80, CELL[0], CELL[1]


def site_page(background, body, values):
    cells = []
    for index, (name, element) in enumerate(CELLS):
        x, y, w, h = cell_rect(index)
        cells.append('<div class="cell" style="left:%dpx;top:%dpx">%s</div>' %
                     (x, y, element.format(**values) % name))
    x, y, w, h = RULER_BOX
    ruler = ('<div style="position:absolute;left:%dpx;top:%dpx;width:%dpx;height:%dpx;background:rgb%s"></div>' %
             (x, y, w, h, str(RULER).replace(" ", "")))
    style = ("body{margin:0;background:%s;font:16px sans-serif}"
             ".cell{position:absolute;width:%dpx;height:%dpx}"
             ".cell a,.cell button{display:block;box-sizing:border-box;width:100%%;height:100%%;"
             "background:#fff;color:#000;border:0;font:16px sans-serif;text-align:center;line-height:60px}" %
             (background, CELL[0], CELL[1]))
    html = ("<!doctype html><html><head><meta charset='utf-8'><title>page</title><style>%s</style></head>"
            "<body>%s%s%s<script>%s</script></body></html>" % (style, body, "".join(cells), ruler, SCRIPT))
    return 200, {"Content-Type": "text/html; charset=utf-8"}, html.encode("utf-8")


def free_port():
    """A port that nothing listens on (bound once, then let go)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def install_default_handler(home, record, types):
    """Registers, in the private XDG directories, a desktop entry that takes
    the given MIME types (x-scheme-handler/... for schemes) and appends the
    address it is given to the file record."""
    script = os.path.join(home, "open-address")
    with open(script, "w") as f:
        f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % record)
    os.chmod(script, stat.S_IRWXU)
    applications = os.path.join(home, "data", "applications")
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(applications, HANDLER), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Test handler\nExec=%s %%u\nNoDisplay=true\n"
                "MimeType=%s;\n" % (script, ";".join(types)))
    with open(os.path.join(home, "config", "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\n" + "".join("%s=%s\n" % (t, HANDLER) for t in types))


class TlsServer:
    """A TLS server with a self-signed certificate (made with the openssl
    program) that counts handshakes and records any request that gets
    through one. Ended in stop()."""

    def __init__(self, directory):
        cert, key = os.path.join(directory, "cert.pem"), os.path.join(directory, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "1", "-subj", "/CN=127.0.0.1"], check=True, capture_output=True,
                       timeout=harness.DEFAULT_TIMEOUT)
        self._context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self._context.load_cert_chain(cert, key)
        self._listener = socket.create_server(("127.0.0.1", 0))
        self.port = self._listener.getsockname()[1]
        self.handshakes_tried = 0
        self.requests = []
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        while True:
            try:
                conn, _ = self._listener.accept()
            except OSError:
                return
            with self._lock:
                self.handshakes_tried += 1
            try:
                conn.settimeout(harness.DEFAULT_TIMEOUT)
                with self._context.wrap_socket(conn, server_side=True) as tls:
                    line = tls.recv(4096).split(b"\r\n", 1)[0]
                    with self._lock:
                        self.requests.append(line.decode("latin-1"))
                    tls.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok")
            except (OSError, ssl.SSLError):
                conn.close()

    def seen(self):
        with self._lock:
            return self.handshakes_tried, list(self.requests)

    def stop(self):
        self._listener.close()
        self._thread.join(timeout=5)


class PageActionsTest(AppCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="torvane-page-")
        cls.addClassCleanup(shutil.rmtree, cls.scratch, True)
        cls.tls = TlsServer(cls.scratch)
        cls.addClassCleanup(cls.tls.stop)
        cls.refused_port, cls.refused_f5_port = free_port(), free_port()
        note = os.path.join(cls.scratch, "note.txt")
        with open(note, "w") as f:
            f.write("a local file\n")
        values = {"file_url": "file://" + note, "refused_port": cls.refused_port,
                  "refused_f5_port": cls.refused_f5_port, "tls_port": cls.tls.port}
        background = "#%02x%02x%02x" % PAGE
        cls.SITE_PAGES = {
            "/": site_page(background, "", values),
            "/second": site_page("#ffffff", "<h1 style='margin:0'>second</h1>", values),
            "/flood": site_page("#ffffff", "".join('<iframe style="display:none" src="/download?n=%d"></iframe>' % n
                                                   for n in range(FLOOD)), values),
            "/download": (200, {"Content-Type": "text/csv",
                                "Content-Disposition": 'attachment; filename="torvane-report.csv"'}, b"a,b\n1,2\n"),
            "/saved.txt": (200, {"Content-Type": "text/plain"}, b"saved\n"),
            "/to-download": (302, {"Location": "/download"}, b""),
        }
        super().setUpClass()
        cls.opened = os.path.join(cls.display.home, "opened.txt")
        install_default_handler(cls.display.home, cls.opened, HANDLED_TYPES)

    # What the test reads back.

    def opened_addresses(self):
        if not os.path.exists(self.opened):
            return []
        with open(self.opened) as f:
            return f.read().splitlines()

    def events(self, server=None):
        """(page id, what) of every event the pages told, oldest first."""
        found = []
        for path in (server or self.server).requests():
            parsed = urllib.parse.urlsplit(path)
            if parsed.path == "/event":
                query = urllib.parse.parse_qs(parsed.query)
                found.append((query["id"][0], query["what"][0]))
        return found

    def wait_event(self, wanted, after, message):
        """Waits for an event, after the first `after` events, whose text is
        wanted; returns (page id, text)."""
        return harness.wait_until(lambda: next((e for e in self.events()[after:] if e[1] == wanted), None),
                                  message="%s (events since: %r)" % (message, self.events()[after:]))

    def current_page(self):
        """The id of the page that showed last."""
        shows = [e for e in self.events() if e[1].startswith("show ")]
        return shows[-1] if shows else None

    def page_shot(self):
        return self.display.screenshot().crop(PAGE_AREA)

    def save_shot(self, name):
        return self.save(self.display.screenshot(), name)

    # What the test does.

    def cell_point(self, name):
        index = [c[0] for c in CELLS].index(name)
        x, y, w, h = cell_rect(index)
        return PAGE_ORIGIN[0] + x + w // 2, PAGE_ORIGIN[1] + y + h // 2

    def click_cell(self, name):
        self.display.click(*self.cell_point(name))

    def focus_page(self):
        # A click on the page's bare background gives the view the keyboard focus.
        self.display.click(PAGE_ORIGIN[0] + 1000, PAGE_ORIGIN[1] + 700)

    def ping(self, page):
        """Clicks the ping cell and waits for its event from the given page:
        the page is still there and has handled what came before."""
        start = len(self.events())
        self.click_cell("ping")
        event = self.wait_event("ping", start, "the page did not answer the ping")
        self.assertEqual(event[0], page[0], "another page answered the ping")

    def wait_show(self, path, after, message):
        return self.wait_event("show " + path, after, message)

    def expect_handed_over(self, expected, message):
        harness.wait_until(lambda: len(self.opened_addresses()) >= len(expected),
                           message="%s: the default handler got %r" % (message, self.opened_addresses()))
        self.assertEqual(self.opened_addresses(), expected, message)

    @staticmethod
    def sampled(shot, colour, rect=None, step=4):
        """The share of the pixels of rect (every step-th in each direction)
        that are colour."""
        x0, y0, w, h = rect or (0, 0, shot.width, shot.height)
        wanted = bytes(colour)
        hits = total = 0
        for y in range(y0, y0 + h, step):
            row = shot.rgb[y * shot.width * 3:(y + 1) * shot.width * 3]
            for x in range(x0, x0 + w, step):
                total += 1
                hits += row[x * 3:x * 3 + 3] == wanted
        return hits / total

    def error_page_shows(self):
        """Whether the page area shows the tool's error page: the window's
        colour almost everywhere, the retry button in the title bar's blue."""
        shot = self.page_shot()
        return (self.sampled(shot, WINDOW) > 0.9 and
                self.sampled(shot, BAR, (0, 0, shot.width, shot.height // 2), step=2) > 0.0005)

    def middle_is_bare(self):
        """Whether the middle of the page shows nothing but its background."""
        shot = self.page_shot()
        return self.sampled(shot, PAGE, (shot.width // 2 - 200, shot.height // 2 - 100, 400, 200), step=2) == 1.0

    def retry_button_point(self):
        """The middle of the retry button, found by its colour."""
        shot = self.page_shot()
        xs, ys = [], []
        for y in range(0, shot.height // 2, 2):
            row = shot.rgb[y * shot.width * 3:(y + 1) * shot.width * 3]
            for x in range(0, shot.width, 4):
                if row[x * 3:x * 3 + 3] == bytes(BAR):
                    xs.append(x)
                    ys.append(y)
        self.assertTrue(xs, "no retry button on the error page")
        return PAGE_AREA[0] + (min(xs) + max(xs)) // 2, PAGE_AREA[1] + (min(ys) + max(ys)) // 2

    def wait_error_page(self, name):
        try:
            harness.wait_until(self.error_page_shows, timeout=30, message="no error page for the " + name)
        finally:
            self.save_shot("app-page-%s.png" % name)

    def ruler_width(self, zoom):
        shot = self.display.screenshot()
        y = PAGE_ORIGIN[1] + round((RULER_BOX[1] + RULER_BOX[3] / 2) * zoom)
        row = shot.rgb[y * shot.width * 3:(y + 1) * shot.width * 3]
        return sum(1 for x in range(shot.width) if row[x * 3:x * 3 + 3] == bytes(RULER))

    def wait_zoom(self, zoom, what):
        expected = round(RULER_BOX[2] * zoom)
        harness.wait_until(lambda: abs(self.ruler_width(zoom) - expected) <= 2,
                           message="%s: the ruler is %d pixels wide, not %d" % (what, self.ruler_width(zoom),
                                                                                expected))

    def go_back_to_site(self, what):
        start = len(self.events())
        self.display.key("alt+Left")
        self.wait_show("/", start, "Alt+Left did not lead back to the query page from the " + what)
        return self.current_page()

    def kill_web_processes(self):
        pids = harness.web_processes(self.app.pid)
        self.assertTrue(pids, "no web process to kill")
        for pid in pids:
            os.kill(pid, signal.SIGKILL)
        return pids

    # The table.

    def test_page_actions(self):
        self.start()
        self.query(seller="店", keyword="鞋")
        page = self.wait_show("/", 0, "the query page did not show")
        home_files = set(self.display.files_written())
        handed = []

        def hands_over(cell, address):
            def act():
                self.click_cell(cell)
                handed.append(address)
                self.expect_handed_over(handed, cell)
                self.ping(page)
            return act

        def goes_nowhere(cell):
            def act():
                self.click_cell(cell)
                self.ping(page)
                self.assertEqual(self.opened_addresses(), handed, cell)
            return act

        def no_trace(paths):
            requested = [p for p in self.server.requests() if urllib.parse.urlsplit(p).path in paths]
            self.assertEqual(requested, [], "the view loaded what it handed over")

        def no_new_files():
            # The runtime directory holds sockets and the sandboxes'
            # descriptions for the session, not files kept; the window
            # manager keeps its own cache.
            new = {f for f in set(self.display.files_written()) - home_files - {"opened.txt"}
                   if not f.startswith(("cache/openbox/", "runtime/"))}
            self.assertEqual(new, set(), "files written")

        def one_window():
            self.assertEqual(len(self.app.windows()), 1, "a window more")

        def permissions():
            start = len(self.events())
            self.click_cell("permissions")
            wanted = {"location error 1", "notifications denied"}
            harness.wait_until(lambda: wanted <= {w for _, w in self.events()[start:]} and
                               any(w.startswith("media ") for _, w in self.events()[start:]),
                               message="permission answers: %r" % self.events()[start:])
            media = [w for _, w in self.events()[start:] if w.startswith("media ")]
            self.assertTrue(media[0].startswith("media refused"), media)

        def dialog(cell, told):
            def act():
                start = len(self.events())
                self.click_cell(cell)
                # The engine draws the dialog over the middle of the page.
                harness.wait_until(lambda: not self.middle_is_bare(), message="no %s dialog" % cell)
                self.save_shot("app-page-%s.png" % cell)
                self.display.key("Return")
                self.wait_event(told, start, "the %s dialog did not answer" % cell)
                harness.wait_until(self.middle_is_bare, message="the %s dialog stays" % cell)
            return act

        def reloads(keys):
            def act():
                nonlocal page
                self.focus_page()
                start = len(self.events())
                self.display.key(keys)
                fresh = self.wait_show("/", start, "%s did not reload" % keys)
                self.assertNotEqual(fresh[0], page[0], "%s: the same page" % keys)
                page = fresh
            return act

        def zoom():
            self.focus_page()
            for keys, level in [("ctrl+plus", 1.1), ("ctrl+plus", 1.25), ("ctrl+minus", 1.1), ("ctrl+minus", 1.0),
                                ("ctrl+minus", 0.9), ("ctrl+0", 1.0)]:
                self.display.key(keys)
                self.wait_zoom(level, keys)
            self.display.mouse_move(PAGE_ORIGIN[0] + 1000, PAGE_ORIGIN[1] + 700)
            for button, level in [(4, 1.1), (4, 1.25), (5, 1.1), (5, 1.0)]:
                self.display.xdotool("keydown", "ctrl")
                self.display.xdotool("click", button)
                self.display.xdotool("keyup", "ctrl")
                self.wait_zoom(level, "ctrl+wheel button %d" % button)

        def hidden_downloads():
            nonlocal page
            start = len(self.events())
            self.click_cell("flood")
            self.wait_show("/flood", start, "the page of hidden frames did not show")
            harness.wait_until(lambda: len([p for p in self.server.requests() if p.startswith("/download?n=")]) >=
                               FLOOD, message="the hidden frames did not all ask for their downloads")
            page = self.go_back_to_site("page of hidden frames")
            # None of them went anywhere: the clicked download that follows
            # is the only address handed over.
            hands_over("download", self.site + "/download")()

        def back_and_forward():
            nonlocal page
            start = len(self.events())
            self.click_cell("second")
            self.wait_show("/second", start, "the second page did not show")
            start = len(self.events())
            self.display.key("alt+Left")
            self.wait_show("/", start, "Alt+Left did not go back")
            start = len(self.events())
            self.display.key("alt+Right")
            self.wait_show("/second", start, "Alt+Right did not go forward")
            page = self.go_back_to_site("second page")

        def refused(cell, port, retry):
            def act():
                nonlocal page
                self.click_cell(cell)
                self.wait_error_page(cell)
                other = harness.PageServer(background="#%02x%02x%02x" % PAGE, port=port)
                try:
                    retry()
                    other.wait_for_report(timeout=30)
                    self.assertEqual(other.reports(), ["http://127.0.0.1:%d/again" % port])
                finally:
                    other.stop()
                page = self.go_back_to_site(cell)
            return act

        def retry_by_button():
            self.display.click(*self.retry_button_point())

        def retry_by_f5():
            self.display.key("F5")

        def fails(cell, check=None):
            def act():
                nonlocal page
                self.click_cell(cell)
                self.wait_error_page(cell)
                if check:
                    check()
                page = self.go_back_to_site(cell)
            return act

        def tls_checked():
            tried, requests = self.tls.seen()
            self.assertGreater(tried, 0, "the view never reached the TLS server")
            self.assertEqual(requests, [], "a request went through the bad certificate")

        def killed_process():
            nonlocal page
            start = len(self.events())
            self.kill_web_processes()
            reloaded = self.wait_show("/", start, "the page did not come back after its process was killed")
            self.assertNotEqual(reloaded[0], page[0])
            # Killed again at once, it stays down and the error page says so.
            self.kill_web_processes()
            self.wait_error_page("killed-twice")
            start = len(self.events())
            self.display.key("F5")
            page = self.wait_show("/", start, "F5 on the error page did not bring the page back")
            harness.wait_until(lambda: self.page_shot().pixel(1000, 700) == PAGE,
                               message="the page does not show after F5")

        table = [
            ("new window (target=_blank)", hands_over("blank", self.site + "/blank-target"),
             lambda: (no_trace({"/blank-target"}), one_window())),
            ("popup (window.open)", hands_over("popup", self.site + "/popup-target"),
             lambda: (no_trace({"/popup-target"}), one_window())),
            ("download (attachment)", hands_over("download", self.site + "/download"), no_new_files),
            ("download (<a download>)", hands_over("a-download", self.site + "/saved.txt"), no_new_files),
            ("download through a redirect", hands_over("redirected-download", self.site + "/download"),
             no_new_files),
            ("downloads of hidden frames, then a clicked one", hidden_downloads, no_new_files),
            ("file link", goes_nowhere("file"), one_window),
            ("custom scheme", goes_nowhere("custom"), one_window),
            # After the two above: had either been launched, its address would come first here.
            ("mailto", hands_over("mailto", "mailto:shop@example.com"), one_window),
            ("permissions", permissions, None),
            ("confirm", dialog("confirm", "confirm true"), None),
            ("alert", dialog("alert", "alert closed"), None),
            ("reload (F5)", reloads("F5"), None),
            ("reload (Ctrl+R)", reloads("ctrl+r"), None),
            ("zoom (keys and Ctrl+wheel)", zoom, None),
            ("back and forward", back_and_forward, None),
            ("refused connection, retry button", refused("refused", self.refused_port, retry_by_button), None),
            ("refused connection, F5", refused("refused-f5", self.refused_f5_port, retry_by_f5), None),
            ("unknown host", fails("dns"), None),
            ("certificate error", fails("tls", tls_checked), None),
            ("killed web process", killed_process, one_window),
        ]
        for name, act, check in table:
            try:
                act()
                if check:
                    check()
            except AssertionError as e:
                path = self.save_shot("app-page-failed.png")
                raise AssertionError("%s: %s (screen: %s)" % (name, e, path)) from None
        self.assertEqual(self.opened_addresses(), handed)
        no_new_files()


if __name__ == "__main__":
    unittest.main(verbosity=2)
