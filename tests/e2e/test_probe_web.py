"""The GTK backend's web view: made on first need, loading the address exactly
as given, taking the form's colour before its first paint, and stacked above
the edits once it covers them."""

import struct
import sys
import time

from probe_case import EDIT1, FORM, FORM_COLOUR, ProbeCase, centre, harness

PAGE_COLOUR = (0x20, 0x40, 0xC0)


def tone_wav(seconds=0.25, rate=8000):
    """A short silent mono WAV file."""
    samples = b"\x80" * int(seconds * rate)
    return (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8) + b"data" + struct.pack("<I", len(samples)) + samples)


# Responses that are not an HTML page: text, a media element's file, and a
# file the server asks to have saved.
PAGES = {
    "/note.txt": (200, {"Content-Type": "text/plain; charset=utf-8"}, b"a plain note\n"),
    "/tone.wav": (200, {"Content-Type": "audio/wav"}, tone_wav()),
    "/media": (200, {"Content-Type": "text/html; charset=utf-8"},
               # The element sets up its player while the page loads, so the
               # load event comes after whatever that started.
               b"<!doctype html><video src='/tone.wav' autoplay muted></video><script>"
               b"addEventListener('load', () => fetch('/report?href=media-load'));"
               b"</script>"),
    "/report.bin": (200, {"Content-Type": "application/octet-stream",
                          "Content-Disposition": "attachment; filename=report.bin"}, bytes(range(256)) * 16),
}


class WebViewTest(ProbeCase):
    def setUp(self):
        self.server = harness.PageServer(background="#%02x%02x%02x" % PAGE_COLOUR, pages=PAGES)
        self.addCleanup(self.server.stop)
        super().setUp()

    def edit_pixel(self):
        x, y = centre(EDIT1)
        return self.display.screenshot().pixel(FORM[0] + x, FORM[1] + y)

    def test_loads_the_address_exactly_as_given(self):
        cases = [
            "/query#username=abc&keyword=red",
            "/#username=红色 女&keyword=a#b=c&d",
            "/page?x=1#",
        ]
        for n, path in enumerate(cases, start=1):
            with self.subTest(path):
                address = self.server.origin + path
                self.ask("navigate " + address, "^navigated")
                _, href = self.server.wait_for_report(count=n, timeout=30)
                self.assertEqual(href, harness.serialized_href(address))

    def test_the_web_engine_writes_no_files(self):
        # Each page action in a fresh probe: navigate, wait until what it
        # started is done (a report, or the next page's report once the
        # action's response was served), quit, and look for new files.
        cases = [
            ("plain page", "/#files", None),
            ("non-HTML response: text", "/note.txt", "/note.txt"),
            ("non-HTML response: sound", "/tone.wav", "/tone.wav"),
            ("media", "/media", "media"),
            ("download", "/report.bin", "/report.bin"),
        ]
        for n, (name, path, done) in enumerate(cases):
            with self.subTest(name):
                if n > 0:
                    self.probe.stop()
                    self.probe = self.display.launch([harness.binary("TORVANE_PROBE")])
                    self.addCleanup(self.probe.stop)
                    self.probe.main_window()
                    self.probe.wait_for_line("^first-paint")
                before = set(self.display.files_written())
                reports = len(self.server.reports())
                self.ask("navigate " + self.server.origin + path, "^navigated")
                if done is None:
                    self.server.wait_for_report(count=reports + 1, timeout=30)
                elif done.startswith("/"):
                    harness.wait_until(lambda: done in self.server.requests(), timeout=30)
                    self.ask("navigate " + self.server.origin + "/#after", "^navigated")
                    self.server.wait_for_report(count=reports + 1, timeout=30)
                else:
                    harness.wait_until(lambda: any(r.startswith(done + "-") for r in self.server.reports()),
                                       timeout=30, message="the media page did not load")
                self.ask("quit", "^finished")
                self.assertEqual(self.probe.wait_exit(), 0)
                # The runtime directory holds sockets and shared memory, not files kept.
                written = [f for f in set(self.display.files_written()) - before
                           if not f.startswith(("cache/openbox/", "runtime/"))]
                self.assertEqual(written, [])

    def test_covers_the_edit_once_it_fills_the_form(self):
        self.assertEqual(self.edit_pixel(), (255, 255, 255))
        self.ask("navigate " + self.server.origin + "/#cover", "^navigated")
        self.server.wait_for_report(timeout=30)
        self.ask("cover", "^covered")
        harness.wait_until(lambda: self.edit_pixel() == PAGE_COLOUR,
                           message="the page does not show where the edit is")
        self.save_screenshot("probe-web-view-covers-edit.png")

    def test_takes_the_form_colour_before_its_first_page(self):
        self.ask("navigate " + self.server.origin + "/held", "^navigated")
        self.ask("cover", "^covered")
        harness.wait_until(lambda: self.server.requests(), timeout=30)
        harness.wait_until(lambda: self.edit_pixel() == FORM_COLOUR,
                           message="the web view does not show the form colour before its page")
        self.save_screenshot("probe-web-view-before-page.png")
        self.server.release()
        self.server.wait_for_report(timeout=30)
        harness.wait_until(lambda: self.edit_pixel() == PAGE_COLOUR)

    def test_page_load_time_with_and_without_a_prepared_engine(self):
        # Not a pass/fail figure: reported for the record, prepared first
        # and cold, each in a fresh probe.
        results = {}
        for prepared in (True, False):
            if prepared:
                self.ask("prepare", "^prepared")
                time.sleep(2)  # the spare web process starts in the background meanwhile
            else:
                self.probe.stop()
                self.probe = self.display.launch([harness.binary("TORVANE_PROBE")])
                self.addCleanup(self.probe.stop)
                self.window = self.probe.main_window()
                self.probe.wait_for_line("^first-paint")
            count = len(self.server.reports()) + 1
            sent = time.monotonic()
            created = self.ask("navigate %s/timing%d#x" % (self.server.origin, count), "^navigated")
            arrived, _ = self.server.wait_for_report(count=count, timeout=30)
            results[prepared] = (int(created.split()[1]), int((arrived - sent) * 1000))
        for prepared, (create_ms, load_ms) in results.items():
            print("\\n%s engine: Navigate (web view creation) %d ms, page reported after %d ms" %
                  ("prepared" if prepared else "cold", create_ms, load_ms), file=sys.stderr)


if __name__ == "__main__":
    harness.main()
