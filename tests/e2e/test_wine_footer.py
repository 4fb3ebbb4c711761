"""The footer of the Windows program under Wine: the link label and the logo
hand the site address to the default browser as on Linux (test_app_footer).
Wine's winebrowser passes the address on in the form a browser writes it,
with the site's root path."""

import unittest

import test_app_footer
from wine_case import WineAppCase


class WineFooterTest(WineAppCase, test_app_footer.FooterTest):
    def opened_site(self):
        return self.site + "/"


if __name__ == "__main__":
    unittest.main(verbosity=2)
