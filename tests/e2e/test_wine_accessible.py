"""The Windows program as a screen reader meets it through MSAA, under Wine:
a client object named by the title whose children are the controls the
window draws (push buttons, the title as static text, the logo as a graphic,
the link named by the site's host), each in its place on the screen, and the
two fields as the child windows they are, named by their hints, their
values empty while the tips show and what was typed after typing. The query
button's default action runs the query (the address reaches the default
browser), after which the caption buttons the page brings come in and the
page's own area says where the page went.

The reader is msaa_client (tests/e2e/msaa_client.cpp, named by
$TORVANE_MSAA_CLIENT), run under Wine as the program is."""

import json
import subprocess
import unittest
import urllib.parse

from app_case import (BUTTON_SIZE, CLOSE_FROM_RIGHT, COMPACT, KEYWORD, LINK, LOGO, QUERY, SELLER, TITLE,
                      caption_button, harness, program_argv)
from wine_case import WineAppCase

# MSAA's roles and states (oleacc.h).
CLIENT, STATIC_TEXT, TEXT, PUSH_BUTTON, LINK_ROLE, GRAPHIC = 10, 41, 42, 43, 30, 40
UNAVAILABLE, FOCUSED, INVISIBLE, FOCUSABLE = 0x1, 0x4, 0x8000, 0x100000
TITLE_TEXT = "Torvane v1.1"


class WineAccessibleTest(WineAppCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.client = harness.binary("TORVANE_MSAA_CLIENT")
        cls.host = urllib.parse.urlsplit(cls.site).hostname

    def read(self, *args):
        """Runs the client on the display; its output lines as JSON."""
        done = subprocess.run(program_argv(self.client) + list(args), env=self.display.env, capture_output=True,
                              timeout=60)
        out = done.stdout.decode("ascii")
        self.assertEqual(done.returncode, 0, "msaa_client %s: %s%s" % (args, out, done.stderr.decode("utf-8", "replace")))
        return [json.loads(line) for line in out.splitlines()]

    def tree(self):
        return self.read("tree", TITLE_TEXT)

    def wait_tree(self, condition, what):
        """Reads the tree until condition(tree) holds; returns that tree."""
        seen = {}

        def holds():
            seen["tree"] = self.tree()
            return condition(seen["tree"])

        try:
            harness.wait_until(holds, timeout=60, interval=0.2)
        except harness.Timeout:
            raise harness.Timeout("%s; the tree:\n%s" % (what, "\n".join(map(str, seen.get("tree", []))))) from None
        return seen["tree"]

    @staticmethod
    def named(tree):
        """{(role, name): node} of the nodes with a role, first of each."""
        found = {}
        for node in tree:
            found.setdefault((node["role"], node["name"]), node)
        return found

    def fields(self, tree):
        by = self.named(tree)
        return tuple(by[(TEXT, name)]["value"] if (TEXT, name) in by else None
                     for name in ("输入关键词", "输入旺旺或商品链接"))

    def screen_rect(self, rect):
        return list(self.at(rect[0], rect[1])) + list(rect[2:])

    def test_tree_places_values_and_the_query_by_default_action(self):
        self.start()
        compact = [(PUSH_BUTTON, "关闭"), (PUSH_BUTTON, "查询"), (STATIC_TEXT, TITLE_TEXT), (GRAPHIC, "Torvane"),
                   (LINK_ROLE, self.host), (TEXT, "输入关键词"), (TEXT, "输入旺旺或商品链接")]
        tree = self.wait_tree(lambda t: all(k in self.named(t) for k in compact), "the compact window's controls")
        by = self.named(tree)

        root = tree[0]
        self.assertEqual((root["depth"], root["role"], root["name"]), (0, CLIENT, TITLE_TEXT))
        self.assertEqual(root["location"], list(self.window.geometry()))
        self.assertEqual(tuple(root["location"][2:]), COMPACT[2:])
        for absent in ("最小化", "最大化", "还原"):
            self.assertNotIn((PUSH_BUTTON, absent), by, "a caption button the compact window does not show")
        nameless = [n for n in tree[1:] if n["role"] in (PUSH_BUTTON, GRAPHIC, LINK_ROLE, TEXT, STATIC_TEXT)
                    and not n["name"]]
        self.assertEqual(nameless, [], "objects a reader reads out without a name")

        # Each control stands where the window draws it; the title label
        # takes the width of its text.
        for key, rect in [((PUSH_BUTTON, "查询"), QUERY), ((GRAPHIC, "Torvane"), LOGO),
                          ((PUSH_BUTTON, "关闭"), caption_button(COMPACT[2], CLOSE_FROM_RIGHT))]:
            with self.subTest(key=key):
                self.assertEqual(by[key]["location"], self.screen_rect(rect))
        for key, rect in [((STATIC_TEXT, TITLE_TEXT), TITLE), ((LINK_ROLE, self.host), LINK)]:
            with self.subTest(key=key):
                self.assertEqual(by[key]["location"][:2], list(self.at(rect[0], rect[1])))
        self.assertEqual(tuple(by[(PUSH_BUTTON, "关闭")]["location"][2:]), BUTTON_SIZE)
        # The fields' text areas lie inside their frames.
        for name, rect in [("输入关键词", KEYWORD), ("输入旺旺或商品链接", SELLER)]:
            with self.subTest(field=name):
                x, y, w, h = by[(TEXT, name)]["location"]
                left, top = self.at(rect[0], rect[1])
                self.assertTrue(left <= x and x + w <= left + rect[2] and top <= y and y + h <= top + rect[3],
                                by[(TEXT, name)])

        # What each does, and what a reader is told of its state.
        self.assertEqual(by[(PUSH_BUTTON, "查询")]["action"], "Press")
        self.assertEqual(by[(LINK_ROLE, self.host)]["action"], "Jump")
        self.assertEqual(by[(GRAPHIC, "Torvane")]["action"], "Click")
        self.assertIsNone(by[(STATIC_TEXT, TITLE_TEXT)]["action"], "the title does nothing")
        self.assertEqual(by[(LINK_ROLE, self.host)]["description"], "点击使用 更多工具")
        for key in compact[:5]:
            self.assertEqual(by[key]["state"] & (UNAVAILABLE | INVISIBLE), 0, key)
        # The keyword field has the focus at start-up; both can take it.
        self.assertEqual(by[(TEXT, "输入关键词")]["state"] & (FOCUSABLE | FOCUSED), FOCUSABLE | FOCUSED)
        self.assertEqual(by[(TEXT, "输入旺旺或商品链接")]["state"] & (FOCUSABLE | FOCUSED), FOCUSABLE)

        # The tips show, and are no value.
        self.assertEqual(self.fields_look(), ("grey", "grey"))
        self.assertEqual(self.fields(tree), ("", ""))
        self.display.type_text("tea")
        self.display.key("Tab")
        self.display.type_text("shop")
        self.wait_tree(lambda t: self.fields(t) == ("tea", "shop"), "the fields' values after typing")

        count = len(self.opened_addresses()) + 1
        self.assertEqual(self.read("action", TITLE_TEXT, "查询"), [{"action": "查询", "result": 0}])
        harness.wait_until(lambda: len(self.opened_addresses()) >= count, timeout=60,
                           message="the default browser got no address")
        address = self.opened_addresses()[count - 1]
        self.assertEqual(address, harness.serialized_href(self.site + "/#username=shop&keyword=tea"))
        harness.wait_until(self.maximised, message="the window is not maximised")

        # The page covers the query button; the caption buttons come in, and
        # the page's area names the address it handed over.
        def page_shown(t):
            keys = self.named(t)
            return ((PUSH_BUTTON, "最小化") in keys and (PUSH_BUTTON, "关闭") in keys and
                    ((PUSH_BUTTON, "最大化") in keys or (PUSH_BUTTON, "还原") in keys) and
                    (PUSH_BUTTON, "查询") not in keys)

        tree = self.wait_tree(page_shown, "the caption buttons of the page")
        notices = [n for n in tree if n["role"] == CLIENT and n["depth"] > 0 and n["name"]]
        self.assertEqual(len(notices), 1, tree)
        self.assertIn(address, notices[0]["name"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
