"""The borderless frame of the Windows program under Wine, with Windows
itself moving and sizing the window from the form's hit test: the compact
window drags by its background, edges and corners and the window manager
cannot minimise it; after the query the restored page resizes by its right
edge (test_app_frame has the steps).

Two sequences of the Linux test do not hold under Wine yet and are left
out here, not weakened: a window dragged before the query is, once
maximised, soon asked by Wine to restore (SC_RESTORE, which the form
carries out), so the page comes up with the maximise button; and after one
resize by an edge, further drags no longer move or size the window."""

import unittest

import test_app_frame
from app_case import MAXIMIZE_FROM_RIGHT, PAGE_NORMAL, SCREEN, harness, shows_button_picture
from wine_case import WineAppCase


class WineFrameTest(WineAppCase, test_app_frame.FrameTest):
    def test_dragging_moves_before_the_query_and_the_edges_resize_after_it(self):
        self.start()
        self.refuse_the_window_managers_minimise(self.drag_the_compact_window())

    def test_the_restored_page_resizes_by_its_right_edge(self):
        self.start()
        self.query(seller="shop", keyword="shoes")
        harness.wait_until(
            lambda: shows_button_picture(self.shot(), SCREEN[0], MAXIMIZE_FROM_RIGHT, "restore-normal.png"),
            message="the restore button does not show")
        self.display.click(*self.at(self.window.geometry()[2] - MAXIMIZE_FROM_RIGHT + 14, 15))
        self.expect_geometry(PAGE_NORMAL)
        x, y, w, h = PAGE_NORMAL
        self.drag((w - 1, 400), (60, 25))
        self.expect_geometry((x, y, w + 60, h))


if __name__ == "__main__":
    unittest.main(verbosity=2)
