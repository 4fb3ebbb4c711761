"""The Windows program (torvane.exe) under Wine, on the same display, page
server and checks as app_case, with what Wine changes: Wine has no HTML
engine here, so the program hands an accepted query's address to the
desktop's default browser (through Wine's winebrowser and xdg-open), where a
recording browser (app_case.RecordingBrowser) receives it; Wine draws
the message boxes; and a maximised window without a caption covers the whole
screen here, which Wine tells X as full screen rather than maximised.

ctest starts the program through tests/wine/wine-run.sh, named by
$TORVANE_APP_RUNNER."""

from app_case import MAXIMIZED, AppCase, RecordingBrowser, harness

FULL_SCREEN = {"FULLSCREEN"}

class WineAppCase(AppCase):
    # The first start in a test may also start Wine's server.
    START_TIMEOUT = 60

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser = RecordingBrowser(cls.display)

    def opened_addresses(self):
        return self.browser.opened()

    def maximised(self):
        state = self.window.net_wm_state()
        return MAXIMIZED <= state or FULL_SCREEN <= state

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
