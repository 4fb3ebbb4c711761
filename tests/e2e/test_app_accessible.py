"""The main window as a screen reader meets it, through AT-SPI on a private
D-Bus session: a frame named by the title with the fields named by their
hints and the controls the window draws itself as push buttons, a label, an
image and a link, each in its place on the screen; the query button's action
runs the query (the page server hears the address), after which the caption
buttons the query shows come in and restore's action restores the window.

Runs on a Python with AT-SPI's GObject bindings (tests/e2e/CMakeLists.txt
picks one)."""

import os
import unittest
import urllib.parse

import atspi_session
from app_case import KEYWORD, LINK, LOGO, MAXIMIZED, QUERY, SELLER, TITLE, AppCase, harness


class AccessibleTest(AppCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.session = atspi_session.Session(cls.display)
        cls.addClassCleanup(cls.session.stop)
        # The footer link is named by the site's host.
        cls.host = urllib.parse.urlsplit(cls.site).hostname

    def frame(self):
        application = self.session.application(os.path.basename(self.program))
        frames = harness.wait_until(
            lambda: [n for r, name, n in atspi_session.nodes(application) if r == "frame" and name == "Torvane v1.1"],
            message="no frame named by the title")
        self.assertEqual(len(frames), 1)
        return frames[0]

    def seen(self, frame):
        """{(role, name): accessible} of the frame's descendants that a
        screen reader would read out: named ones, and nameless ones of the
        roles that must have a name."""
        found = {}
        for role, name, node in atspi_session.nodes(frame):
            if name or role in ("push button", "image", "link", "text"):
                found.setdefault((role, name), node)
        return found

    def wait_seen(self, frame, present, absent, what):
        state = {}

        def settled():
            state["seen"] = self.seen(frame)
            return all(k in state["seen"] for k in present) and not any(k in state["seen"] for k in absent)

        try:
            harness.wait_until(settled)
        except harness.Timeout:
            raise harness.Timeout("%s: the tree shows %s" % (what, sorted(state["seen"]))) from None
        return state["seen"]

    def test_names_roles_places_and_the_query_action(self):
        self.start()
        frame = self.frame()
        compact = [("push button", "关闭"), ("push button", "查询"), ("label", "Torvane v1.1"),
                   ("image", "Torvane"), ("link", self.host), ("text", "输入关键词"), ("text", "输入旺旺或商品链接")]
        later = [("push button", "最小化"), ("push button", "最大化"), ("push button", "还原")]
        seen = self.wait_seen(frame, compact, later, "the compact window")
        nameless = [key for key in seen if not key[1]]
        self.assertEqual(nameless, [], "controls without a name")

        # Each stands where it is drawn.
        for key, rect in [(("push button", "查询"), QUERY), (("label", "Torvane v1.1"), TITLE),
                          (("image", "Torvane"), LOGO), (("link", self.host), LINK)]:
            with self.subTest(key=key):
                x, y, w, h = atspi_session.screen_extents(seen[key])
                self.assertEqual((x, y), self.at(rect[0], rect[1]))
                # Labels take the size of their text in the face at hand.
                if key[0] not in ("label", "link"):
                    self.assertEqual((w, h), rect[2:])
        for key, rect in [(("text", "输入关键词"), KEYWORD), (("text", "输入旺旺或商品链接"), SELLER)]:
            with self.subTest(key=key):
                x, y, w, h = atspi_session.screen_extents(seen[key])
                left, top = self.at(rect[0], rect[1])
                self.assertTrue(left <= x < left + rect[2] and top <= y < top + rect[3], (x, y, w, h))
        for key in [("push button", "查询"), ("push button", "关闭"), ("image", "Torvane"), ("link", self.host)]:
            self.assertEqual(atspi_session.action_names(seen[key]), ["click"], key)
        self.assertEqual(atspi_session.action_names(seen[("label", "Torvane v1.1")]), [], "the title does nothing")

        # The keyword field has the focus at start-up. The action comes by
        # another road than the keys, so it waits until the fields hold them.
        self.display.type_text("tea")
        self.display.key("Tab")
        self.display.type_text("shop")
        fields = (seen[("text", "输入关键词")], seen[("text", "输入旺旺或商品链接")])
        harness.wait_until(lambda: tuple(atspi_session.text(f) for f in fields) == ("tea", "shop"),
                           message="the fields do not hold what was typed")
        count = len(self.server.reports()) + 1
        self.assertTrue(seen[("push button", "查询")].do_action(0))
        _, href = self.server.wait_for_report(count=count, timeout=60)
        self.assertEqual(href, harness.serialized_href(self.site + "/#username=shop&keyword=tea"))
        harness.wait_until(lambda: MAXIMIZED <= self.window.net_wm_state(), message="the window is not maximised")

        seen = self.wait_seen(frame, [("push button", "最小化"), ("push button", "还原"), ("push button", "关闭")],
                              [("push button", "最大化"), ("push button", "查询")], "the page shown, maximised")
        self.assertTrue(seen[("push button", "还原")].do_action(0))
        harness.wait_until(lambda: not MAXIMIZED & self.window.net_wm_state(), message="restore did not restore")
        self.wait_seen(frame, [("push button", "最大化")], [("push button", "还原")], "the page shown, restored")


if __name__ == "__main__":
    unittest.main(verbosity=2)
