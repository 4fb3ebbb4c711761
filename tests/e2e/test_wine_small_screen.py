"""The page window of the Windows program under Wine on a 1366x768 screen:
restored, it fits the screen as on Linux (test_app_small_screen), its title
bar no longer above the screen's top edge."""

import unittest

import test_app_small_screen
from wine_case import WineAppCase


class WineSmallScreenTest(WineAppCase, test_app_small_screen.SmallScreenTest):
    pass


if __name__ == "__main__":
    unittest.main(verbosity=2)
