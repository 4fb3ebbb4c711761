"""Pasting into a field that shows its tip, by each way GTK offers: Ctrl+V,
Shift+Insert, the field's own context menu, a middle click (the primary
selection) and a drop. The tip goes first, the field then holds exactly what
was pasted, and the query carries it. Opening the field's context menu is not
leaving the field: the tip does not come back into the empty field under the
menu, and the paste lands in the field, not in a tip."""

import unittest

from app_case import FRAME_HOVER, KEYWORD, SELLER, AppCase, centre, harness, text_look, wait_for


class PasteTest(AppCase):
    def look(self, field):
        return text_look(self.shot(), field)

    def offer(self, text, selection="clipboard"):
        offered = harness.Selection(self.display, text, selection)
        self.addCleanup(offered.stop)

    def by_ctrl_v(self, text):
        self.offer(text)
        self.display.key("ctrl+v")

    def by_shift_insert(self, text):
        self.offer(text)
        self.display.key("shift+Insert")

    def by_context_menu(self, text):
        self.offer(text)
        self.paste_from_the_menu()

    def paste_from_the_menu(self):
        known = self.app.windows()
        self.display.click(*self.at(*centre(KEYWORD)), button=3)
        menu = self.app.new_window(known)
        self.display.key("p")  # the menu's "_Paste"
        harness.wait_until(lambda: menu.wid not in self.app.windows(), message="the context menu stayed open")

    def by_context_menu_in_the_focused_empty_field(self, text):
        """The field got the focus by a click, which took its tip away while
        the pointer stays over it: opening the menu keeps it so (still hovered,
        still empty), and the paste lands in it."""
        self.offer(text)
        self.display.click(*self.at(*centre(SELLER)))
        self.display.click(*self.at(*centre(KEYWORD)))
        wait_for(lambda: self.look(KEYWORD), "empty", "the keyword field focused by a click")
        known = self.app.windows()
        self.display.click(*self.at(*centre(KEYWORD)), button=3)
        menu = self.app.new_window(known)
        x, y, w, h = KEYWORD
        # The menu opens at the pointer, over the right half of the field.
        left = (x, y, w // 3, h)
        shot = self.shot()
        self.save(shot, "app-paste-context-menu-open.png")
        self.assertEqual(text_look(shot, left), "empty", "the tip came back under the menu")
        self.assertEqual(shot.pixel(x, y + h // 2), FRAME_HOVER, "the field's frame no longer shows it hovered")
        self.display.key("p")
        harness.wait_until(lambda: menu.wid not in self.app.windows(), message="the context menu stayed open")

    def by_middle_click(self, text):
        self.offer(text, "primary")
        self.display.click(*self.at(*centre(KEYWORD)), button=2)

    def by_drop(self, text):
        # The text is dragged out of the seller field, selected whole.
        self.display.click(*self.at(*centre(SELLER)))
        self.display.type_text(text)
        wait_for(lambda: self.look(SELLER), "black", "the seller field with the text to drag")
        self.display.key("ctrl+a")
        x, y, _, h = SELLER
        self.display.drag(self.at(x + 6, y + h // 2), self.at(*centre(KEYWORD)), steps=20)

    def test_each_way_of_pasting_replaces_the_tip(self):
        paths = [("Ctrl+V", self.by_ctrl_v, "clip-ctrl-v"), ("Shift+Insert", self.by_shift_insert, "clip-shift-insert"),
                 ("context menu", self.by_context_menu, "https://item.example/1?id=7"),
                 ("context menu in the focused empty field", self.by_context_menu_in_the_focused_empty_field,
                  "menu-after-click"),
                 ("middle click", self.by_middle_click, "primary-middle"), ("drop", self.by_drop, "dropped")]
        for name, paste, text in paths:
            with self.subTest(name):
                self.start()
                self.assertEqual(self.fields_look(), ("grey", "grey"))
                paste(text)
                try:
                    wait_for(lambda: self.look(KEYWORD), "black", "the keyword field after the paste")
                finally:
                    self.save(self.shot(), "app-paste-%s.png" % name.replace(" ", "-").replace("+", "-"))
                # The seller field, whatever the paste left in it, gets a name of its own.
                self.display.click(*self.at(*centre(SELLER)))
                self.display.key("ctrl+a")
                self.display.type_text("seller")
                wait_for(lambda: self.look(SELLER), "black", "the seller field")
                count = len(self.server.reports()) + 1
                self.display.key("Return")
                _, href = self.server.wait_for_report(count=count, timeout=60)
                self.assertEqual(href, harness.serialized_href(self.site + "/#username=seller&keyword=" + text))
                self.app.stop()


if __name__ == "__main__":
    unittest.main(verbosity=2)
