"""Where the two programs take their site from. The test copy, which the
other end-to-end tests of the program run, takes TORVANE_TEST_SITE_ADDRESS at
start-up: its footer shows that address's host, and it will not start on a
value that breaks the rule of the TORVANE_SITE_ADDRESS setting. The shipped
torvane reads no such variable: its footer and its link stay with the site it
was built with."""

import os
import urllib.parse

from app_case import (COMPACT, FOOTER_HEIGHT, LINK, LOGO, SITE_VARIABLE, AppCase, RecordingBrowser, harness,
                      wait_for)

# The footer right of the logo, where the link label's caption stands.
FOOTER_TEXT = (LOGO[0] + LOGO[2], COMPACT[3] - FOOTER_HEIGHT, COMPACT[2] - LOGO[0] - LOGO[2], FOOTER_HEIGHT)
# A point of the link label whatever the length of its caption: its left end.
LINK_START = (LINK[0] + 3, LINK[1] + LINK[3] // 2)


def host(site):
    return urllib.parse.urlsplit(site).hostname


class SiteTest(AppCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser = RecordingBrowser(cls.display)
        cls.shipped = harness.binary("TORVANE_SHIPPED_APP")
        cls.built_site = os.environ.get("TORVANE_BUILT_SITE")
        if not cls.built_site:
            raise RuntimeError("TORVANE_BUILT_SITE does not name the site the program was built with "
                               "(run through ctest, or set it)")
        # A site for the variable whose host is not the built site's, so that
        # the footer tells the two apart.
        cls.other_site = next(site for site in (cls.site, "http://localhost:%d" % cls.server.port)
                              if host(site) != host(cls.built_site))

    def footer(self, program=None, site=None):
        """What the footer right of the logo shows once a program (the test
        copy unless told) has started with SITE_VARIABLE set to site; the
        program is ended again."""
        self.start(program, site)
        shot = harness.wait_until(
            lambda: (lambda a, b: a if a.rgb == b.rgb else None)(self.shot().crop(FOOTER_TEXT),
                                                                 self.shot().crop(FOOTER_TEXT)),
            message="the footer does not settle")
        self.end_program()
        return shot

    def end_program(self):
        self.app.stop()
        wait_for(lambda: self.app.windows(visible=False), [], "the ended program's windows")

    def test_the_test_copy_shows_the_host_it_is_given(self):
        given = self.footer(site=self.site)
        self.save(given, "app-site-footer-%s.png" % host(self.site))
        self.assertEqual(self.footer(site="http://%s:1" % host(self.site)).rgb, given.rgb,
                         "the same host on another port")
        other = self.footer(site="http://localhost:%d" % self.server.port)
        self.save(other, "app-site-footer-localhost.png")
        self.assertNotEqual(other.rgb, given.rgb, "another host")

    def test_the_test_copy_refuses_a_site_that_breaks_the_rule(self):
        for value in ["https://torvane.example/", "https://torvane.example/ranking", "torvane.example",
                      "ftp://torvane.example", ""]:
            with self.subTest(value=value):
                app = self.display.launch([self.program], env={SITE_VARIABLE: value})
                self.addCleanup(app.stop)
                self.assertEqual(app.wait_exit(), 1)
                app.stop()
                said = "\n".join(app.stderr)
                self.assertIn("%s must be a scheme and a host" % SITE_VARIABLE, said)
                self.assertIn("got '%s'" % value, said)

    def test_the_shipped_program_keeps_its_built_site(self):
        built = self.footer(site=self.built_site)
        other = self.footer(site=self.other_site)
        self.assertNotEqual(built.rgb, other.rgb, "the test copy's footer tells the two hosts apart")
        shipped = self.footer(program=self.shipped, site=self.other_site)
        if shipped.rgb != built.rgb:
            self.fail("the shipped program's footer does not show the host of %s (see %s, %s)" % (
                self.built_site, self.save(shipped, "app-site-shipped.png"), self.save(built, "app-site-built.png")))

        # Its link opens the built site, and a value that the test copy
        # refuses does not keep it from starting.
        for count, value in enumerate([self.other_site, "not a site"], start=1):
            with self.subTest(value=value):
                self.start(self.shipped, value)
                self.display.click(*self.at(*LINK_START))
                harness.wait_until(lambda: len(self.browser.opened()) >= count,
                                   message="the default handler got nothing from the link")
                self.assertEqual(self.browser.opened()[count - 1:], [self.built_site])
                self.end_program()
        self.assertEqual(self.server.requests(), [])


if __name__ == "__main__":
    harness.main()
