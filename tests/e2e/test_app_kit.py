"""The skinned controls under the real pointer and keyboard, in the program's
window: an image button (the close button) switching between its normal,
mouse-over and mouse-down pictures, and a tip edit (the seller field) with
its grey tip, hidden on focus, typed text, and its one-pixel frame in the
hover colour while hovered or focused."""

from app_case import (BACKGROUND, BAR, CLOSE_FROM_RIGHT, COMPACT, FRAME_HOVER, FRAME_NORMAL, KEYWORD, PILL, QUERY,
                      SELLER, WHITE, AppCase, asset_over, caption_button, caret_columns, centre, harness, text_look,
                      wait_for)


def frame_colour(shot, rect):
    """The colour of a field's one-pixel frame, if its top row and left column
    (where no tooltip under the pointer can lie) show one colour."""
    x, y, w, h = rect
    points = [(x + i, y) for i in range(w)] + [(x, y + j) for j in range(h // 2)]
    colours = {shot.pixel(*p) for p in points}
    return colours.pop() if len(colours) == 1 else colours


class KitTest(AppCase):
    def test_image_button_follows_the_pointer_and_the_button(self):
        self.start()
        button = caption_button(COMPACT[2], CLOSE_FROM_RIGHT)
        x, y, w, h = button
        # A point in the wash of the top rows, away from the symbol.
        probe = (x + 2, y + 2)
        looks = {name: asset_over("close-%s.png" % name, BAR).pixel(2, 2) for name in ("normal", "hover", "down")}
        self.assertEqual(looks["normal"], BAR)

        def look():
            p = self.shot().pixel(*probe)
            return next((name for name, c in looks.items() if all(abs(a - b) <= 3 for a, b in zip(p, c))), p)

        self.assertEqual(look(), "normal")
        self.display.mouse_move(*self.at(x + w // 2, y + h // 2))
        wait_for(look, "hover", "the close button's picture")
        self.save(self.shot(), "app-close-hover.png")
        self.display.mouse_down()
        wait_for(look, "down", "the close button's picture")
        self.save(self.shot(), "app-close-down.png")
        # Held and moved away, the button stays pressed, also after a further
        # move (by then the leaving has been handled).
        self.display.mouse_move(*self.at(*BACKGROUND))
        self.assertEqual(look(), "down")
        self.display.mouse_move(*self.at(BACKGROUND[0] + 20, BACKGROUND[1]))
        self.assertEqual(look(), "down")
        # Released away from it: no click, the window stays, the button is normal again.
        self.display.mouse_up()
        wait_for(look, "normal", "the close button's picture")
        self.assertIsNone(self.app.process.poll())
        self.assertTrue(self.window.is_viewable())
        self.assertEqual(self.window.geometry(), COMPACT)
        # Back over it, it shows the hover picture again.
        self.display.mouse_move(*self.at(x + w // 2, y + h // 2))
        wait_for(look, "hover", "the close button's picture")

    def test_query_button_lights_up_under_the_pointer(self):
        self.start()

        def fills():
            shot, most = self.shot(), 0.4 * QUERY[2] * QUERY[3]
            return shot.count(QUERY, PILL) > most, shot.count(QUERY, WHITE) > most

        self.assertEqual(fills(), (True, False))
        self.display.mouse_move(*self.at(*centre(QUERY)))
        wait_for(fills, (False, True), "the query button's light blue and white fills")
        self.save(self.shot(), "app-query-hover.png")
        self.display.mouse_move(*self.at(*BACKGROUND))
        wait_for(fills, (True, False), "the query button's light blue and white fills")

    def test_tip_edit_tip_text_and_frame(self):
        self.start()
        seller_inside = (SELLER[0] + 60, SELLER[1] + SELLER[3] - 4)
        keyword_inside = (KEYWORD[0] + 50, KEYWORD[1] + KEYWORD[3] - 4)

        def state(rect=SELLER):
            shot = self.shot()
            return text_look(shot, rect), frame_colour(shot, rect)

        def expect(wanted, rect=SELLER, what="seller field"):
            wait_for(lambda: state(rect), wanted, what + " (look, frame colour)")

        expect(("grey", FRAME_NORMAL))
        # Hovered, the frame lights up and the empty field keeps its tip.
        self.display.mouse_move(*self.at(*seller_inside))
        expect(("grey", FRAME_HOVER))
        self.save(self.shot(), "app-seller-hover.png")
        self.display.mouse_move(*self.at(*BACKGROUND))
        expect(("grey", FRAME_NORMAL))
        # Clicked, it takes the focus, the tip goes and the caret stands at the start.
        self.display.click(*self.at(*seller_inside))
        expect(("empty", FRAME_HOVER))
        shot = self.shot()
        self.save(shot, "app-seller-focused.png")
        caret = caret_columns(shot, SELLER)
        self.assertTrue(caret and caret[0] <= SELLER[0] + 3, "the caret is not at the start: columns %r" % (caret,))
        self.display.type_text("abc")
        expect(("black", FRAME_HOVER))
        # Focused but not hovered: still the hover colour.
        self.display.mouse_move(*self.at(*BACKGROUND))
        expect(("black", FRAME_HOVER))
        self.save(self.shot(), "app-seller-typed.png")
        # Neither hovered nor focused once the keyword field takes the focus.
        self.display.click(*self.at(*keyword_inside))
        expect(("black", FRAME_NORMAL))
        expect(("empty", FRAME_HOVER), KEYWORD, "keyword field")
        # The pointer leaving the focused empty keyword field brings its tip
        # back; its frame stays lit while it has the focus.
        self.display.mouse_move(*self.at(*BACKGROUND))
        expect(("grey", FRAME_HOVER), KEYWORD, "keyword field")
        expect(("black", FRAME_NORMAL))


if __name__ == "__main__":
    harness.main()
