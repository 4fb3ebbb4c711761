"""The Windows program (torvane.exe) under Wine, on the same display, page
server and checks as app_case, with what Wine changes: Wine has no HTML
engine here, so the program hands an accepted query's address to the
desktop's default browser (through Wine's winebrowser and xdg-open), where a
recording browser (app_case.RecordingBrowser) receives it; and Wine draws
the message boxes. A maximised window is maximised for X as on Linux
(_NET_WM_STATE), over the work area.

ctest starts the program through tests/wine/wine-run.sh, named by
$TORVANE_APP_RUNNER."""

from app_case import AppCase, RecordingBrowser, harness

class WineAppCase(AppCase):
    # The first start in a test may also start Wine's server.
    START_TIMEOUT = 60

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser = RecordingBrowser(cls.display)

    def opened_addresses(self):
        return self.browser.opened()

    def query(self, seller, keyword):
        """Types both fields, presses Enter and waits until the default
        browser got the address and the window is maximised; returns the
        address."""
        count = len(self.opened_addresses()) + 1
        self.display.type_text(keyword)
        self.display.key("Tab")
        self.display.type_text(seller)
        self.display.key("Return")
        harness.wait_until(lambda: len(self.opened_addresses()) >= count, timeout=60,
                           message="the default browser got no address")
        harness.wait_until(self.maximised, message="the window is not maximised")
        harness.wait_until(lambda: self.window.geometry() == (0, 0) + self.SCREEN_SIZE,
                           message="the maximised window does not cover the screen")
        return self.opened_addresses()[count - 1]
