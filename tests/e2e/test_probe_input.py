"""Keyboard and mouse through the GTK backend: typing into the native edit with
the control's key handlers in between, the windowless control's enter, leave
and click, tooltips, focus movement and the edit's selection."""

from probe_case import (EDIT1, EDIT2, FORM, FRAME_HOVER, FRAME_NORMAL, SHAPE, ProbeCase, centre, harness)


class InputTest(ProbeCase):
    def click_edit(self, rect=EDIT1):
        mark = self.probe.mark()
        self.display.click(*self.at(*centre(rect)))
        self.probe.wait_for_line("^edit-mouse-up", start=mark)

    def edit_text(self, edit=1):
        return self.ask("text %d" % edit, "^edit-text ")[len("edit-text "):]

    def test_typing_passes_the_key_handlers_then_reaches_the_edit(self):
        self.click_edit()
        mark = self.probe.mark()
        self.display.type_text("ab")
        self.probe.wait_for_line("^text e1 ab$", start=mark)
        lines = [l for l in self.probe.lines_since(mark) if not l.startswith("key-up")]
        self.assertEqual(lines, ["key-down e1 65 0", "key-press e1 97", "text e1 a",
                                 "key-down e1 66 0", "key-press e1 98", "text e1 ab"])
        self.assertEqual(self.edit_text(), "ab|2 0")

    def test_non_ascii_text_is_typed(self):
        self.click_edit()
        mark = self.probe.mark()
        self.display.type_text("红色 shoes")
        self.probe.wait_for_line("^text e1 红色 shoes$", start=mark)
        self.save_screenshot("probe-typed-text.png")
        presses = [l for l in self.probe.lines_since(mark) if l.startswith("key-press")]
        self.assertEqual(presses[:2], ["key-press e1 %d" % ord("红"), "key-press e1 %d" % ord("色")])
        self.assertEqual(self.edit_text(), "红色 shoes|8 0")

    def test_a_digits_only_edit_refuses_other_characters(self):
        self.ask("digits 1", "^digits")
        self.click_edit()
        mark = self.probe.mark()
        self.display.type_text("a1红2b")
        self.probe.wait_for_line("^key-up e1 66", start=mark)
        self.assertEqual(self.edit_text(), "12|2 0")
        # Text the program sets is not filtered.
        self.probe.send("settext 1 tip")
        self.assertEqual(self.edit_text(), "tip|0 0")

    def test_a_consumed_key_is_not_acted_on(self):
        self.click_edit()
        mark = self.probe.mark()
        # '#' is consumed by the key-press handler: it never reaches the edit.
        self.display.type_text("a#b")
        self.probe.wait_for_line("^text e1 ab$", start=mark)
        self.assertIn("key-press e1 35", self.probe.lines_since(mark))
        self.assertNotIn("text e1 a#", self.probe.lines_since(mark))
        # Delete is consumed by the key-down handler: nothing is deleted.
        self.display.key("Home")
        mark = self.probe.mark()
        self.display.key("Delete")
        self.probe.wait_for_line("^key-up e1 46", start=mark)
        self.assertEqual(self.edit_text(), "ab|0 0")
        # An unconsumed Backspace deletes, through its character.
        self.display.key("End", "BackSpace")
        self.probe.wait_for_line("^text e1 a$", start=mark)
        self.assertIn("key-press e1 8", self.probe.lines_since(mark))

    def test_virtual_keys_follow_the_keyboard(self):
        self.click_edit()
        cases = [("Return", 13), ("Escape", 27), ("Insert", 45), ("Left", 37), ("F5", 116), ("minus", 189),
                 ("period", 190), ("bracketleft", 219), ("shift+1", 49), ("ctrl+v", 86), ("Control_L", 17),
                 ("Alt_L", 18), ("Super_L", 91), ("KP_Enter", 13)]
        for keysym, vk in cases:
            with self.subTest(keysym):
                mark = self.probe.mark()
                self.display.key(keysym)
                self.probe.wait_for_line(r"^key-down e1 %d " % vk, start=mark)

    def test_tab_and_shift_tab_move_the_focus_between_the_edits(self):
        self.click_edit()
        mark = self.probe.mark()
        self.display.key("Tab")
        self.probe.wait_for_line("^edit-enter e2$", start=mark)
        self.display.type_text("x")
        self.probe.wait_for_line("^text e2 x$", start=mark)
        mark = self.probe.mark()
        self.display.key("shift+Tab")
        self.probe.wait_for_line("^edit-enter e1$", start=mark)
        self.assertNotIn("key-press e1 9", self.probe.lines_since(mark))

    def test_windowless_control_enter_click_leave_and_tooltip(self):
        known = self.probe.windows()
        mark = self.probe.mark()
        self.display.mouse_move(*self.at(*centre(SHAPE)))
        self.probe.wait_for_line("^enter$", start=mark)
        # The control's hint shows as a tooltip after the usual delay.
        tip = self.probe.new_window(known, timeout=5)
        self.save_screenshot("probe-tooltip.png")
        self.display.click(*self.at(*centre(SHAPE)))
        self.probe.wait_for_line("^click$", start=mark)
        harness.wait_until(lambda: tip.wid not in self.probe.windows())
        self.display.mouse_move(*self.at(350, 250))
        self.probe.wait_for_line("^leave$", start=mark)
        self.assertEqual([l for l in self.probe.lines_since(mark) if l in ("enter", "click", "leave")],
                         ["enter", "click", "leave"])

    def test_edit_shows_its_hint(self):
        known = self.probe.windows()
        self.display.mouse_move(*self.at(*centre(EDIT2)))
        self.probe.new_window(known, timeout=5)

    def test_edit_hears_pointer_enter_and_leave_and_repaints_its_frame(self):
        mark = self.probe.mark()
        x, y, w, h = EDIT1
        # Onto the one-pixel frame, into the entry, back onto the frame: the edit is entered once.
        self.display.mouse_move(*self.at(x + 50, y - 3))
        self.display.mouse_move(*self.at(x + 50, y))
        self.probe.wait_for_line("^edit-mouse-enter e1$", start=mark)
        self.display.mouse_move(*self.at(x + 50, y + 10))
        self.display.mouse_move(*self.at(x + 50, y))
        harness.wait_until(lambda: self.display.screenshot().pixel(FORM[0] + x, FORM[1] + y + 10) == FRAME_HOVER)
        self.display.mouse_move(*self.at(x + 50, y - 3))
        self.probe.wait_for_line("^edit-mouse-leave e1$", start=mark)
        harness.wait_until(lambda: self.display.screenshot().pixel(FORM[0] + x, FORM[1] + y + 10) == FRAME_NORMAL)
        crossings = [l for l in self.probe.lines_since(mark) if l.startswith("edit-mouse-")]
        self.assertEqual(crossings, ["edit-mouse-enter e1", "edit-mouse-leave e1"])

    def test_mouse_up_reaches_the_control_after_the_edit_selected(self):
        self.probe.send("settext 1 tip")
        self.assertEqual(self.edit_text(), "tip|0 0")
        x, y, _, h = EDIT1
        mark = self.probe.mark()
        # Drag across the text: the edit selects, then the handler hears the
        # release, sees the selection and clears it; the clearing sticks.
        self.display.drag(self.at(x + 2, y + h // 2), self.at(x + 150, y + h // 2))
        m = self.probe.wait_for_line(r"^edit-mouse-up e1 (\d+) (\d+)$", start=mark)
        self.assertEqual((m.group(1), m.group(2)), ("0", "3"))
        self.assertEqual(self.edit_text(), "tip|0 0")

    def test_selection_counts_utf16_code_units(self):
        self.probe.send("settext 1 a😀b红")
        cases = [((1, 2), "a😀b红|1 2"), ((3, 2), "a😀b红|3 2"), ((0, 5), "a😀b红|0 5"), ((5, 0), "a😀b红|5 0")]
        for (start, length), expected in cases:
            with self.subTest(start=start, length=length):
                self.ask("select 1 %d %d" % (start, length), "^selected")
                self.assertEqual(self.edit_text(), expected)


if __name__ == "__main__":
    harness.main()
