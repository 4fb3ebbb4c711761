"""A query with an empty field is refused: a message box owned by the main
window, titled with the program's title, says which field to fill, and the
focus goes to that field. Nothing else changes.

The box's text lives in a GTK label that X cannot read back, so each box is
compared with a box of the same text shown by the backend probe: the same
dialog code draws both, so only the text can tell them apart."""

from app_case import COMPACT, SELLER, AppCase, caret_columns, harness, wait_for

ASK_SELLER = "请先输入要查询的旺旺名"
ASK_KEYWORD = "请先输入要查询的关键词"


def client_area(display, window):
    return display.screenshot().crop(window.geometry())


class RefusalTest(AppCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        probe = cls.display.launch([harness.binary("TORVANE_PROBE")])
        try:
            main = probe.main_window()
            probe.wait_for_line("^first-paint")
            cls.reference = {text: cls.probe_box(probe, main, text) for text in (ASK_SELLER, ASK_KEYWORD)}
        finally:
            probe.stop()
        # The two references differ, so a comparison with them tells the texts apart.
        a, b = cls.reference[ASK_SELLER], cls.reference[ASK_KEYWORD]
        assert (a.width, a.height) != (b.width, b.height) or a.rgb != b.rgb, "the reference boxes look the same"

    @classmethod
    def probe_box(cls, probe, main, text):
        mark = probe.mark()
        probe.send("msgbox " + text)
        box = probe.new_window([main])
        harness.wait_until(lambda: cls.display.active_window() == box.wid, message="the probe's box is not active")
        image = cls.settled_box(box)
        cls.display.key("Return")
        probe.wait_for_line("^msgbox-closed", start=mark)
        harness.wait_until(lambda: box.wid not in probe.windows())
        return image

    @classmethod
    def settled_box(cls, box):
        """The box's look once it is drawn for keyboard use: a box opened by a
        key shows the focus ring on its button, one opened otherwise shows it
        from the first Tab on."""
        cls.display.key("Tab")
        return harness.wait_until(lambda: (lambda a, b: a if a.rgb == b.rgb else None)(
            client_area(cls.display, box), client_area(cls.display, box)), message="the box does not settle")

    def expect_box(self, text, name):
        """Waits for the message box, checks its owner, title and text, closes
        it with Enter and waits until it is gone."""
        box = self.app.new_window([self.window])
        self.assertEqual(box.title(), "Torvane v1.1")
        self.assertEqual(box.property("WM_TRANSIENT_FOR"), "window id # 0x%x" % self.window.wid)
        self.assertIn("MODAL", box.net_wm_state())
        harness.wait_until(lambda: self.display.active_window() == box.wid, message="the box is not active")
        shown = self.settled_box(box)
        path = self.save(self.display.screenshot(), name)
        self.assertEqual((shown.width, shown.height, shown.rgb), (lambda r: (r.width, r.height, r.rgb))(
            self.reference[text]), "the box does not show %r (see %s)" % (text, path))
        self.display.key("Return")
        harness.wait_until(lambda: box.wid not in self.app.windows(), message="the box did not close")
        harness.wait_until(lambda: self.display.active_window() == self.window.wid)

    def test_each_empty_field_is_refused_and_gets_the_focus(self):
        self.start()
        # Both empty: the seller field is asked for first.
        self.display.key("Return")
        self.expect_box(ASK_SELLER, "app-refusal-seller.png")
        # The focus went to the seller field: typed spaces land there (the
        # caret moves on) and still count as empty.
        self.display.type_text("   ")
        wait_for(lambda: (lambda caret: caret is not None and caret[0] > SELLER[0] + 6)(
            caret_columns(self.shot(), SELLER)), True, "the seller field's caret moved on by the spaces")
        self.assertEqual(self.fields_look(), ("grey", "empty"))
        self.display.key("Return")
        self.expect_box(ASK_SELLER, "app-refusal-seller-spaces.png")
        self.display.type_text("abc")
        wait_for(self.fields_look, ("grey", "black"), "the fields after typing abc (keyword, seller)")
        # Seller filled, keyword empty: the keyword is asked for and gets the focus.
        self.display.key("Return")
        self.expect_box(ASK_KEYWORD, "app-refusal-keyword.png")
        self.display.type_text("k")
        wait_for(self.fields_look, ("black", "black"), "the fields after typing k (keyword, seller)")
        # A refusal changes nothing else: the window stays compact and nothing was loaded.
        self.assertEqual(self.window.geometry(), COMPACT)
        self.assertEqual(self.server.requests(), [])


if __name__ == "__main__":
    harness.main()
