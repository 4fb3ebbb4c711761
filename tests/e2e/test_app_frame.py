"""The borderless frame: the window is dragged by its background, and its
edges resize it only once the page is shown."""

from app_case import (BACKGROUND, COMPACT, MAXIMIZE_FROM_RIGHT, PAGE_NORMAL, SCREEN, AppCase, PropertySpy, harness,
                      shows_button_picture, wait_for)


class FrameTest(AppCase):
    def drag(self, client_point, offset):
        start = self.at(*client_point)
        self.display.drag(start, (start[0] + offset[0], start[1] + offset[1]))

    def expect_geometry(self, expected):
        wait_for(self.window.geometry, expected, "the window's geometry")

    def test_dragging_moves_before_the_query_and_the_edges_resize_after_it(self):
        self.start()
        geometry = self.drag_the_compact_window()
        self.refuse_the_window_managers_minimise(geometry)
        self.query(seller="shop", keyword="shoes")
        self.resize_the_page_by_its_edges()

    def drag_the_compact_window(self):
        """Drags the compact window by its background, edges and corners;
        returns where it ends up."""
        x, y, w, h = COMPACT
        # The background drags the window by the drag's distance.
        self.drag(BACKGROUND, (100, 60))
        x, y = x + 100, y + 60
        self.expect_geometry((x, y, w, h))
        # Before the query the edges and corners are no sizing bands: they drag too.
        for name, point, offset in [("right edge", (w - 2, 120), (40, 0)),
                                    ("bottom edge over the footer", (200, h - 2), (0, 30)),
                                    ("bottom-right corner", (w - 1, h - 1), (-30, -20)),
                                    ("top-left corner", (1, 1), (-25, 35))]:
            with self.subTest(name):
                self.drag(point, offset)
                x, y = x + offset[0], y + offset[1]
                self.expect_geometry((x, y, w, h))
        return x, y, w, h

    def refuse_the_window_managers_minimise(self, geometry):
        """Nor can the window manager minimise it: the window comes back at
        once, where it was."""
        spy = PropertySpy(self.display, self.window, "_NET_WM_STATE")
        self.addCleanup(spy.stop)
        # The request can be lost while the window manager is busy mapping or
        # moving; it is asked again until the spy has seen the window hidden.
        def minimised():
            if any("HIDDEN" in line for line in spy.seen()):
                return True
            self.display.xdotool("windowminimize", self.window.wid)
            return False
        harness.wait_until(minimised, interval=1.0,
                           message="the window manager did not minimise the window")
        harness.wait_until(lambda: self.window.is_viewable() and "HIDDEN" not in self.window.net_wm_state(),
                           message="the compact window stayed minimised")
        self.expect_geometry(geometry)

    def resize_the_page_by_its_edges(self):
        """From the maximised page: restore, then resize by edges and
        corners, and drag by the background."""
        try:
            harness.wait_until(
                lambda: shows_button_picture(self.shot(), SCREEN[0], MAXIMIZE_FROM_RIGHT, "restore-normal.png"),
                message="the restore button does not show")
        finally:
            self.save(self.display.screenshot(), "app-frame-maximised.png")
        # Restore (the button, below the top band) gives the page's normal size.
        self.display.click(*self.at(self.window.geometry()[2] - MAXIMIZE_FROM_RIGHT + 14, 15))
        self.expect_geometry(PAGE_NORMAL)
        cases = [
            # (where to press, offset, change of x, y, width, height)
            ("right edge, outermost column beside the page", lambda w, h: (w - 1, 400), (60, 25), (0, 0, 60, 0)),
            ("right edge over the close button", lambda w, h: (w - 3, 20), (-40, 0), (0, 0, -40, 0)),
            ("bottom-right corner", lambda w, h: (w - 2, h - 2), (40, 30), (0, 0, 40, 30)),
            ("top-left corner", lambda w, h: (2, 2), (30, 20), (30, 20, -30, -20)),
            ("bottom edge over the footer", lambda w, h: (300, h - 3), (0, -50), (0, 0, 0, -50)),
        ]
        for name, press, offset, change in cases:
            with self.subTest(name):
                before = self.window.geometry()
                self.drag(press(*before[2:]), offset)
                self.expect_geometry(tuple(b + c for b, c in zip(before, change)))
        # The background still drags the window without resizing it.
        before = self.window.geometry()
        self.drag((400, 15), (-50, 40))
        self.expect_geometry((before[0] - 50, before[1] + 40) + before[2:])


if __name__ == "__main__":
    harness.main()
