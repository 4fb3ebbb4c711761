"""The web engine is a module the program loads on demand. The program as
installed (cmake --install into a temporary prefix) links nothing of the
engine and maps none of it in the compact window; the first key in a field
loads the module from the installation, and the query's page shows. A
module that is missing, or that is not the program's, is an error box that
names it, and the query's page goes to the default browser (a test one,
app_case.RecordingBrowser) instead; the window stays compact.

The installed tree runs with the test copy in place of the shipped program
(the same program, but its site is this run's page server), so that the
query's page comes from this run's server."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from app_case import COMPACT, AppCase, RecordingBrowser, harness

ENGINE = re.compile(r"libwebkit2gtk|libjavascriptcoregtk", re.I)
SELLER, KEYWORD = "abc", "shoes"


def mapped_files(pid):
    """The files mapped into a process."""
    with open("/proc/%d/maps" % pid) as f:
        return {line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6}


def write_text(path):
    """A file that is no library at all."""
    with open(path, "w") as f:
        f.write("not a module\n")


def linked_library(program, pattern):
    """The path of a library that ldd lists for program, by name."""
    out = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    return re.search(r"%s\S* => (\S+)" % pattern, out).group(1)


class WebEngineModuleTest(AppCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser = RecordingBrowser(cls.display)
        cls.prefix = tempfile.mkdtemp(prefix="torvane-install-")
        cls.addClassCleanup(shutil.rmtree, cls.prefix, True)
        subprocess.run([os.environ["CMAKE_COMMAND"], "--install", os.environ["TORVANE_BUILD_DIR"], "--prefix",
                        cls.prefix], check=True, stdout=subprocess.DEVNULL)
        cls.installed = os.path.join(cls.prefix, "bin", "torvane")
        cls.installed_copy = os.path.join(cls.prefix, "bin", "torvane_testcopy")
        shutil.copy2(cls.program, cls.installed_copy)
        cls.module = os.path.join(cls.prefix, "lib", "torvane", os.environ["TORVANE_WEB_ENGINE_MODULE"])

    def layout(self, module):
        """A copy of the installed program whose module is module: a function
        that writes it to the path given, or None for no module."""
        prefix = tempfile.mkdtemp(prefix="torvane-layout-")
        self.addCleanup(shutil.rmtree, prefix, True)
        os.makedirs(os.path.join(prefix, "bin"))
        os.makedirs(os.path.join(prefix, "lib", "torvane"))
        shutil.copy2(self.installed_copy, os.path.join(prefix, "bin"))
        path = os.path.join(prefix, "lib", "torvane", os.path.basename(self.module))
        if module:
            module(path)
        return os.path.join(prefix, "bin", os.path.basename(self.installed_copy)), path

    def address(self):
        return self.site + "/#username=%s&keyword=%s" % (SELLER, KEYWORD)

    def type_query(self):
        self.display.type_text(KEYWORD)
        self.display.key("Tab")
        self.display.type_text(SELLER)

    def test_the_installed_program_maps_the_engine_only_once_a_field_is_used(self):
        ldd = subprocess.run(["ldd", self.installed], capture_output=True, text=True, check=True).stdout
        self.assertIsNone(ENGINE.search(ldd), ldd)
        self.start(self.installed_copy)
        mapped = mapped_files(self.app.pid)
        self.assertEqual([f for f in mapped if ENGINE.search(f) or f == self.module], [],
                         "the compact window maps the web engine")
        self.type_query()
        harness.wait_until(lambda: self.module in mapped_files(self.app.pid),
                           message="typing into the fields did not load the web engine module")
        self.assertTrue([f for f in mapped_files(self.app.pid) if ENGINE.search(f)])
        self.display.key("Return")
        _, href = self.server.wait_for_report(count=len(self.server.reports()) + 1, timeout=60)
        self.assertEqual(href, harness.serialized_href(self.address()))

    def test_without_its_module_the_query_goes_to_the_default_browser_with_an_error_box(self):
        cases = {
            "missing": None,
            "not a library": write_text,
            "a library that is not the module": lambda path: shutil.copy(
                linked_library(self.installed, "libpng"), path),
        }
        for name, module in cases.items():
            with self.subTest(name):
                program, path = self.layout(module)
                opened, requests = len(self.browser.opened()), len(self.server.requests())
                self.start(program)
                self.type_query()
                self.display.key("Return")
                box = self.app.new_window([self.window])
                self.assertEqual(box.title(), "Torvane v1.1")
                harness.wait_until(lambda: len(self.browser.opened()) > opened,
                                   message="the default browser got nothing")
                self.assertEqual(self.browser.opened()[opened:], [self.address()])
                harness.wait_until(lambda: any(path in line for line in self.app.stderr),
                                   message="nothing on standard error names %s" % path)
                self.save(box.screenshot(), "app-web-engine-%s.png" % name.replace(" ", "-"))
                self.display.key("Return")
                harness.wait_until(lambda: box.wid not in self.app.windows(), message="the error box stayed")
                self.assertEqual(self.window.geometry(), COMPACT)
                self.assertEqual(len(self.server.requests()), requests)
                self.app.stop()


if __name__ == "__main__":
    unittest.main(verbosity=2)
