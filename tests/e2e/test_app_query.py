"""An accepted query: the page server receives exactly the composed address,
the window is maximised with the page between its bars and the restore button
in place of the maximise button; restore and maximise then alternate, the
restored window being 980x820 in the middle of the screen."""

from app_case import (BAR, BUTTON_SIZE, CLOSE_FROM_RIGHT, KEYWORD, MAXIMIZE_FROM_RIGHT,
                      MINIMIZE_FROM_RIGHT, PAGE, PAGE_NORMAL, QUERY, SCREEN, SELLER, AppCase,
                      caption_button, centre, harness, shows_button_picture, wait_for)


class QueryTest(AppCase):
    def caption_buttons(self, shot, width):
        """Which picture each of the three right-hand slots shows."""
        found = {}
        for slot, from_right, pictures in [("minimise", MINIMIZE_FROM_RIGHT, ["minimize-normal.png"]),
                                            ("maximise/restore", MAXIMIZE_FROM_RIGHT,
                                             ["maximize-normal.png", "restore-normal.png"]),
                                            ("close", CLOSE_FROM_RIGHT, ["close-normal.png"])]:
            found[slot] = next((p for p in pictures if shows_button_picture(shot, width, from_right, p)), None)
        return found

    def park_pointer(self):
        # Over the page, away from every button, so none shows its hover picture.
        self.display.mouse_move(SCREEN[0] // 2, SCREEN[1] // 2)

    def test_query_loads_the_composed_address_and_maximises(self):
        self.start()
        href = self.query(seller="  红色 店 ", keyword=" red shoes&x=1#y  ")
        address = self.site + "/#username=红色 店&keyword=red shoes&x=1#y"
        self.assertEqual(href, harness.serialized_href(address))
        # The fragment stays with the page: the server sees only the path.
        self.assertEqual([p for p in self.server.requests() if not p.startswith("/report")], ["/"])

        self.park_pointer()
        width, height = SCREEN
        expected_buttons = {"minimise": "minimize-normal.png", "maximise/restore": "restore-normal.png",
                            "close": "close-normal.png"}

        def page_shown():
            shot = self.display.screenshot()
            return shot if (shot.pixel(*centre(KEYWORD)) == PAGE and shot.pixel(*centre(SELLER)) == PAGE and
                            shot.pixel(*centre(QUERY)) == PAGE and
                            self.caption_buttons(shot, width) == expected_buttons) else None

        try:
            shot = harness.wait_until(page_shown, message="the page state does not look right")
        finally:
            path = self.save(self.display.screenshot(), "app-page.png")
        # The page fills the space between the bars, less one column each side.
        self.assertEqual(shot.pixel(500, 15), BAR, path)
        self.assertEqual(shot.pixel(500, height - 10), BAR, path)
        self.assertEqual(shot.pixel(1, 500), PAGE, path)
        self.assertEqual(shot.pixel(width - 2, 500), PAGE, path)
        self.assertEqual(shot.pixel(500, 31), PAGE, path)
        self.assertEqual(shot.pixel(500, height - 23), PAGE, path)
        # The title bar's lowest row is its darker edge line.
        self.assertTrue(all(abs(a - b) <= 15 for a, b in zip(shot.pixel(500, 30), BAR)), path)
        self.assertEqual(shot.pixel(500, height - 22), BAR, path)
        self.assertNotEqual(shot.pixel(0, 500), PAGE, path)

        self.restore_maximise_and_minimise()

    def restore_maximise_and_minimise(self):
        """From the maximised page state: restore and maximise alternate, each
        button showing in turn; minimise, and the window comes back maximised."""
        width = SCREEN[0]
        expected_buttons = {"minimise": "minimize-normal.png", "maximise/restore": "restore-normal.png",
                            "close": "close-normal.png"}
        # Restore and maximise alternate, each button showing in turn.
        for round_ in range(2):
            with self.subTest(round=round_):
                x, y = caption_button(self.window.geometry()[2], MAXIMIZE_FROM_RIGHT)[:2]
                self.display.click(*self.at(x + BUTTON_SIZE[0] // 2, y + 15))
                harness.wait_until(lambda: not self.maximised(),
                                   message="restore did not leave the maximised state")
                wait_for(self.window.geometry, PAGE_NORMAL, "the restored window's geometry")
                self.park_pointer()
                harness.wait_until(
                    lambda: self.caption_buttons(self.shot(), PAGE_NORMAL[2])["maximise/restore"] ==
                    "maximize-normal.png", message="the maximise button does not show after restore")
                if round_ == 0:
                    self.save(self.display.screenshot(), "app-page-restored.png")
                self.display.click(*self.at(PAGE_NORMAL[2] - MAXIMIZE_FROM_RIGHT + BUTTON_SIZE[0] // 2, 15))
                harness.wait_until(self.maximised,
                                   message="maximise did not maximise")
                harness.wait_until(lambda: self.window.geometry() == (0, 0) + SCREEN)
                self.park_pointer()
                harness.wait_until(
                    lambda: self.caption_buttons(self.display.screenshot(), width)["maximise/restore"] ==
                    "restore-normal.png", message="the restore button does not show after maximise")
        # The minimise button minimises; brought back, the window is maximised
        # again, with the restore button.
        self.display.click(*self.at(width - MINIMIZE_FROM_RIGHT + BUTTON_SIZE[0] // 2, 15))
        harness.wait_until(lambda: "HIDDEN" in self.window.net_wm_state(), message="minimise did not minimise")
        self.display.xdotool("windowactivate", self.window.wid)
        harness.wait_until(lambda: self.window.is_viewable() and self.maximised(),
                           message="the window did not come back maximised")
        self.park_pointer()
        wait_for(lambda: self.caption_buttons(self.display.screenshot(), width), expected_buttons,
                 "the caption buttons after minimising and coming back")


if __name__ == "__main__":
    harness.main()
