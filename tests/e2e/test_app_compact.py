"""The program's compact window as it first shows: its place, title and icon,
the look of its bars, background, outline, query button, caption buttons and
fields, and where the keyboard focus is."""

import os
import time

from app_case import (ASSETS, BAR, BAR_HEIGHT, CLOSE_FROM_RIGHT, COMPACT, FOOTER_HEIGHT, LINK, LINK_TEXT, LOGO,
                      MAXIMIZE_FROM_RIGHT, MINIMIZE_FROM_RIGHT, OUTLINE, PILL, PILL_TEXT, QUERY, TITLE, TITLE_TEXT,
                      WHITE, WINDOW, AppCase, caption_button, harness, shows_button_picture,
                      wait_for)

ICON_SIZES = [128, 96, 72, 64, 48, 32, 24, 16]


def icons(cardinals):
    """_NET_WM_ICON as {size: [ARGB, ...]}."""
    found, i = {}, 0
    while i + 2 <= len(cardinals):
        width, height = cardinals[i], cardinals[i + 1]
        found[(width, height)] = cardinals[i + 2:i + 2 + width * height]
        i += 2 + width * height
    return found


class CompactWindowTest(AppCase):
    def test_place_title_and_icon(self):
        self.start()
        self.assertEqual(self.window.geometry(), COMPACT)
        self.assertEqual(self.window.title(), "Torvane v1.1")
        self.assertEqual(self.window.property("WM_NAME"), '"Torvane v1.1"')
        self.assertFalse(self.window.net_wm_state() & {"MAXIMIZED_VERT", "MAXIMIZED_HORZ", "HIDDEN"})
        # The icons follow the first frame.
        found = harness.wait_until(lambda: icons(self.window.cardinals("_NET_WM_ICON")),
                                   message="the window has no icons")
        self.assertEqual(sorted(found, reverse=True), [(s, s) for s in ICON_SIZES])
        # The 32-pixel icon is the program's own picture, straight alpha.
        width, height, channels, px = harness.read_png(os.path.join(ASSETS, "icons", "torvane-32.png"))
        self.assertEqual(channels, 4)
        expected = [px[i + 3] << 24 | px[i] << 16 | px[i + 1] << 8 | px[i + 2] for i in range(0, len(px), 4)]
        self.assertEqual(found[(32, 32)], expected)

    def test_look_after_start_up(self):
        self.start()
        shot = self.shot()
        path = self.save(shot, "app-compact.png")
        width, height = COMPACT[2:]
        with self.subTest("tips"):
            # Both fields show their tips in grey, the focused keyword field included.
            self.assertEqual(self.fields_look(shot), ("grey", "grey"), path)
        with self.subTest("bars"):
            for x, y in [(100, 3), (260, 20), (120, 29), (100, 160), (200, 170), (240, 176)]:
                self.assertEqual(shot.pixel(x, y), BAR, (x, y))
        with self.subTest("window colour"):
            for x, y in [(2, 40), (20, 120), (200, 140), (300, 60), (378, 150)]:
                self.assertEqual(shot.pixel(x, y), WINDOW, (x, y))
        with self.subTest("outline"):
            edge = [(x, 0) for x in range(width)] + [(x, height - 1) for x in range(width)] + \
                   [(0, y) for y in range(height)] + [(width - 1, y) for y in range(height)]
            wrong = [(x, y, shot.pixel(x, y)) for x, y in edge if shot.pixel(x, y) != OUTLINE]
            self.assertEqual(wrong, [])
            # Just inside the outline the bars and the background show again.
            self.assertEqual(shot.pixel(100, 1), BAR)
            self.assertEqual(shot.pixel(1, 100), WINDOW)
        with self.subTest("query button"):
            self.assertGreater(shot.count(QUERY, PILL), 0.4 * QUERY[2] * QUERY[3])
            self.assertGreater(shot.count(QUERY, PILL_TEXT, tolerance=40), 15)
            # Its corners are see-through: the window colour shows there.
            x, y, w, h = QUERY
            self.assertEqual(shot.pixel(x, y), WINDOW)
            self.assertEqual(shot.pixel(x + w - 1, y + h - 1), WINDOW)
            # And it keeps its picture's size: the background is just outside.
            self.assertEqual(shot.count((x - 1, y, 1, h), WINDOW), h)
            self.assertEqual(shot.count((x + w, y, 1, h), WINDOW), h)
        with self.subTest("caption buttons"):
            # Only the close button: white symbol pixels there, the bare bar
            # where the minimise and maximise buttons will stand.
            self.assertTrue(shows_button_picture(shot, width, CLOSE_FROM_RIGHT, "close-normal.png"))
            for from_right in (MINIMIZE_FROM_RIGHT, MAXIMIZE_FROM_RIGHT):
                x, _, w, _ = caption_button(width, from_right)
                self.assertEqual(shot.count((x, 1, w, BAR_HEIGHT - 3), BAR), w * (BAR_HEIGHT - 3), from_right)
        with self.subTest("title, logo and link"):
            self.assertGreater(shot.count(TITLE, TITLE_TEXT, tolerance=10), 30)
            self.assertGreater(shot.count(LOGO, WHITE, tolerance=30), 20)
            self.assertGreater(shot.count(LINK, LINK_TEXT, tolerance=10), 30)
            self.assertEqual(shot.count(LINK, WHITE, tolerance=10), 0)
        with self.subTest("footer"):
            self.assertEqual(shot.pixel(100, height - FOOTER_HEIGHT - 1), WINDOW)
            self.assertEqual(shot.pixel(100, height - FOOTER_HEIGHT), BAR)

    def test_only_the_faces_it_shows_are_read(self):
        # The fields' tips are shaped in their Song face from the start: no
        # face the window never shows (GTK's default face, or a CJK fallback
        # for it) is read, neither for the first frame nor once the window is
        # active, the tip timer has run and the program has gone quiet.
        def faces():
            with open("/proc/%d/maps" % self.app.pid) as f:
                return {os.path.basename(line.split()[-1]) for line in f if "/fonts/" in line}

        def cpu_ticks():
            with open("/proc/%d/stat" % self.app.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])

        def quiet():
            before = cpu_ticks()
            time.sleep(0.3)
            return cpu_ticks() == before

        self.start()
        self.assertEqual(self.fields_look(self.shot()), ("grey", "grey"))
        self.assertEqual(faces(), {"uming.ttc"})
        window = self.app.main_window()
        harness.wait_until(lambda: self.display.active_window() == window.wid, message="the window did not become active")
        harness.wait_until(quiet, interval=0, message="the program did not go quiet")
        self.assertEqual(faces(), {"uming.ttc"})

    def test_the_keyword_field_has_the_focus(self):
        self.start()
        self.display.type_text("k")
        wait_for(self.fields_look, ("black", "grey"), "the fields after typing (keyword, seller)")


if __name__ == "__main__":
    harness.main()
