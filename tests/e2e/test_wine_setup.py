"""The setup program (Torvane-<version>-setup.exe) under Wine, each test in a
fresh Wine prefix of its own, made by tests/wine/wine-run.sh:

- silently (/S), an older setup and then the new one over it: one entry in
  the current user's Uninstall key, with every value Apps & features reads,
  the new program in %LOCALAPPDATA%\\Programs\\Torvane, the shortcuts; the
  Start-menu shortcut starts the program; the uninstaller, run silently
  while the program runs, closes it and leaves the user's files and registry
  as they were before the first setup (compared as regedit exports), but
  for the browser setting the program writes, which it removes without
  touching another program's beside it;
- a running program that does not close stops the setup, which then
  changes nothing and ends with exit code 2;
- shown, the setup speaks Simplified Chinese under a Chinese locale (its
  pages are left as screenshots) and English otherwise, and the desktop
  shortcut can be declined.

The setup programs come from the targets torvane_setup and
torvane_older_setup (packaging/windows/); the older one holds another build
of the program, so an upgrade shows in the installed file."""

import filecmp
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import harness

UNINSTALL = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall"
ENTRY = UNINSTALL + r"\Torvane"
BROWSER_EMULATION = (r"HKEY_CURRENT_USER\Software\Microsoft\Internet Explorer\Main\FeatureControl"
                     r"\FEATURE_BROWSER_EMULATION")
# The check boxes of the shortcuts page and of the last page, in the setup's
# window (client coordinates) as it shows in Chinese.
DESKTOP_CHECK_BOX = (30, 133)
RUN_CHECK_BOX = (186, 153)
# How long the setup waits for a running program to close.
CLOSE_WAIT = 10


def parse_registry(text):
    """A regedit export as {key: {value name: data as written}}; "@" names
    a key's default value."""
    keys, key, pending = {}, None, ""
    for line in text.splitlines():
        if pending:
            line, pending = pending + line.strip(), ""
        if line.endswith("\\"):
            pending = line[:-1]
            continue
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1]
            keys[key] = {}
        elif key and "=" in line and (line.startswith('"') or line.startswith("@")):
            m = re.match(r'^(@|"(?:[^"\\]|\\.)*")=(.*)$', line)
            if m:
                keys[key][m.group(1).strip('"')] = m.group(2)
    return keys


def values(registry):
    """Every value of a parse_registry result as (key, name, data)."""
    return {(key, name, data) for key, named in registry.items() for name, data in named.items()}


class WinePrefix:
    """A fresh Wine prefix in a temporary folder, with a home of its own whose
    Desktop folder Wine takes for the Windows desktop; its programs show on
    a display. run() runs a Windows program in it through wine-run.sh."""

    def __init__(self, display):
        self.display = display
        self.folder = tempfile.mkdtemp(prefix="torvane-setup-")
        self.path = os.path.join(self.folder, "prefix")
        self.home = os.path.join(self.folder, "home")
        os.makedirs(os.path.join(self.home, "Desktop"))
        self.runner = os.environ["TORVANE_WINE_RUN_SCRIPT"]
        self.processes = []
        # Made under the C locale, so that its folders have their usual names.
        self.run("cmd", "/c", "exit", timeout=180)
        # A console window once: Wine writes its console's defaults to the
        # user's registry the first time a program opens one (the
        # uninstaller's clean-up does), where Windows has them from the start.
        self.run("start", "/wait", "/min", "cmd", "/c", "exit")

    def env(self, extra=None):
        return dict(self.display.env, HOME=self.home, **(extra or {}))

    def run(self, *argv, env=None, timeout=120, settle=True):
        """Runs a program to its end; with settle, also waits for every
        process it left in the prefix (an uninstaller goes on in a copy of
        itself), and for every other one."""
        result = subprocess.run([self.runner, self.path] + list(argv), env=self.env(env), capture_output=True,
                                timeout=timeout)
        if settle:
            self.wait_idle(timeout)
        return result

    def launch(self, *argv, env=None):
        """Starts a program and returns it as a harness.App."""
        app = self.display.launch([self.runner, self.path] + list(argv), self.env(env))
        self.processes.append(app)
        return app

    def wait_idle(self, timeout=120):
        subprocess.run(["wineserver", "-w"], env=dict(self.display.env, WINEPREFIX=self.path), timeout=timeout)

    def unix_path(self, windows_path):
        """A C: path of the prefix as a path on this system."""
        drive, rest = windows_path.split(":", 1)
        if drive.upper() != "C":
            raise ValueError("not on the prefix's C: drive: " + windows_path)
        return os.path.join(self.path, "drive_c", *[p for p in rest.split("\\") if p])

    def windows_path(self, path):
        """A path on this system as a Windows path of the prefix."""
        drive_c = os.path.join(os.path.realpath(self.path), "drive_c")
        if path.startswith(drive_c + "/"):
            return "C:\\" + os.path.relpath(path, drive_c).replace("/", "\\")
        return "Z:" + path.replace("/", "\\")

    def registry(self):
        """The current user's registry as parse_registry gives it."""
        export = os.path.join(self.folder, "user.reg")
        self.run("regedit", "/E", "Z:" + export.replace("/", "\\"), "HKEY_CURRENT_USER", settle=False)
        with open(export, "rb") as f:
            data = f.read()
        os.remove(export)
        return parse_registry(data.decode("utf-16") if data[:2] == b"\xff\xfe" else data.decode("utf-8"))

    def add_value(self, key, name, dword):
        self.run("reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", str(dword), "/f", settle=False)

    def user_files(self):
        """Every file under the prefix's users folder, the home folders it
        links to included, by its real path, with its size."""
        found = {}
        for root, _, files in os.walk(os.path.join(self.path, "drive_c", "users"), followlinks=True):
            for name in files:
                path = os.path.realpath(os.path.join(root, name))
                if os.path.isfile(path):
                    found[path] = os.path.getsize(path)
        return found

    def shortcuts(self):
        """The .lnk files under the users folder, by real path."""
        return sorted(p for p in self.user_files() if p.lower().endswith(".lnk"))

    def stop(self):
        # The prefix's server first: a program that another started (start
        # /wait) holds its launcher's output open until it ends.
        subprocess.run(["wineserver", "-k"], env=dict(self.display.env, WINEPREFIX=self.path), timeout=60)
        for app in self.processes:
            app.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


class SetupTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.setup = harness.binary("TORVANE_SETUP")
        cls.older_setup = harness.binary("TORVANE_OLDER_SETUP")
        cls.program = harness.binary("TORVANE_SETUP_PROGRAM")
        cls.older_program = harness.binary("TORVANE_OLDER_SETUP_PROGRAM")
        cls.display = harness.Display()
        cls.addClassCleanup(cls.display.stop)

    def setUp(self):
        self.prefix = WinePrefix(self.display)
        self.addCleanup(self.prefix.stop)

    def install(self, setup, *arguments):
        result = self.prefix.run(setup, *arguments)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))

    def entry(self):
        """The setup's entry in the Uninstall key, and the other entries' names."""
        registry = self.prefix.registry()
        others = sorted(k for k in registry if k.startswith(UNINSTALL + "\\") and k != ENTRY)
        return registry.get(ENTRY), others

    def installed_program(self):
        entry, _ = self.entry()
        return os.path.join(self.prefix.unix_path(entry["InstallLocation"].strip('"').replace("\\\\", "\\")),
                            "torvane.exe")

    def start_menu_shortcut(self):
        found = [p for p in self.prefix.shortcuts() if "/Start Menu/" in p]
        self.assertEqual(len(found), 1, self.prefix.shortcuts())
        return found[0]

    def program_process(self):
        """The pid of the installed program running in the prefix, once its
        window shows. Wine starts a program that another starts apart from
        it, so it is found by its command line and its prefix."""
        prefix = ("WINEPREFIX=" + os.path.realpath(self.prefix.path)).encode()

        def shown():
            for entry in os.listdir("/proc"):
                try:
                    with open("/proc/%s/cmdline" % entry, "rb") as f:
                        command = f.read()
                    with open("/proc/%s/environ" % entry, "rb") as f:
                        environment = f.read().split(b"\0")
                except (OSError, ValueError):
                    continue
                if b"\\Programs\\Torvane\\torvane.exe" in command and prefix in environment:
                    out = self.display.run(["xdotool", "search", "--onlyvisible", "--pid", entry]).stdout
                    if out.split():
                        return int(entry)
            return None
        return harness.wait_until(shown, timeout=60, message="the program's window did not show")

    def test_silent_setup_upgrade_and_uninstall(self):
        # Another program's browser setting, which must survive.
        self.prefix.add_value(BROWSER_EMULATION, "other.exe", 11001)
        before_files = self.prefix.user_files()
        before_registry = self.prefix.registry()
        self.assertNotIn(ENTRY, before_registry)

        self.install(self.older_setup, "/S")
        entry, _ = self.entry()
        self.assertEqual(entry["DisplayVersion"], '"0.0.1"')
        self.assertTrue(filecmp.cmp(self.installed_program(), self.older_program, shallow=False))

        self.install(self.setup, "/S")
        entry, others = self.entry()
        self.assertEqual(others, [], "one entry only")
        location = entry["InstallLocation"].strip('"').replace("\\\\", "\\")
        self.assertRegex(location, r"^C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Torvane$")
        version = re.search(r"Torvane-([0-9.]+)-setup\.exe$", self.setup).group(1)
        self.assertEqual(entry["DisplayVersion"], '"%s"' % version)
        self.assertEqual(entry["DisplayName"], '"Torvane"')
        self.assertRegex(entry["Publisher"], r'^".+"$')
        self.assertEqual(entry["DisplayIcon"], '"%s\\\\torvane.exe,0"' % location.replace("\\", "\\\\"))
        uninstaller = '\\"%s\\\\uninstall.exe\\"' % location.replace("\\", "\\\\")
        self.assertEqual(entry["UninstallString"], '"%s"' % uninstaller)
        self.assertEqual(entry["QuietUninstallString"], '"%s /S"' % uninstaller)
        self.assertEqual(entry["NoModify"], "dword:00000001")
        self.assertEqual(entry["NoRepair"], "dword:00000001")
        size_kb = int(entry["EstimatedSize"].split(":")[1], 16)
        folder = os.path.dirname(self.installed_program())
        on_disk = sum(os.path.getsize(os.path.join(folder, f)) for f in os.listdir(folder))
        self.assertLess(abs(size_kb - on_disk / 1024), 4 * len(os.listdir(folder)), (size_kb, on_disk))
        self.assertTrue(filecmp.cmp(self.installed_program(), self.program, shallow=False),
                        "the upgrade replaced the program")
        self.assertEqual(sorted(os.listdir(folder)), ["LICENSE.txt", "torvane.exe", "uninstall.exe"])
        shortcuts = self.prefix.shortcuts()
        self.assertEqual(len(shortcuts), 2, shortcuts)
        self.assertTrue(any("Desktop" in p for p in shortcuts), shortcuts)

        # The Start-menu shortcut starts the installed program.
        shortcut = self.start_menu_shortcut()
        launcher = self.prefix.launch("start", "/wait", self.prefix.windows_path(shortcut))
        program = self.program_process()
        # What the program writes for the browser control on Windows (Wine
        # has no HTML engine here, so it does not get that far).
        self.prefix.add_value(BROWSER_EMULATION, "torvane.exe", 11001)

        # The uninstaller closes the running program and takes everything away.
        self.prefix.run(location + "\\uninstall.exe", "/S")
        harness.wait_until(lambda: not os.path.exists("/proc/%d" % program), message="the program still runs")
        self.assertEqual(launcher.wait_exit(timeout=30), 0)
        # NSIS runs an uninstaller from a copy in the user's temporary
        # folder, so that it can remove the original; that copy's folder is
        # removed once the copy has ended.
        state = {}

        def nothing_left():
            state["files"] = self.prefix.user_files()
            return state["files"] == before_files

        try:
            harness.wait_until(nothing_left, timeout=60)
        except harness.Timeout:
            self.assertEqual(state["files"], before_files)
        # Every value as it was. Keys left empty are not compared: Wine
        # keeps some of its own so, and the Uninstall key is Windows'.
        after_registry = self.prefix.registry()
        self.assertEqual(values(after_registry), values(before_registry))
        self.assertEqual([k for k in after_registry if "torvane" in k.lower()], [])

    def test_a_program_that_stays_running_stops_the_setup(self):
        self.install(self.setup, "/S")
        program = self.installed_program()
        installed = os.stat(program).st_mtime_ns
        entry, _ = self.entry()
        running = self.prefix.launch(entry["InstallLocation"].strip('"').replace("\\\\", "\\") + "\\torvane.exe")
        running.main_window(timeout=60)
        # A program that handles no message: it is asked to close, and stays.
        os.kill(running.pid, signal.SIGSTOP)
        try:
            started = time.monotonic()
            result = self.prefix.run(self.older_setup, "/S", timeout=120, settle=False)
            self.assertGreaterEqual(time.monotonic() - started, CLOSE_WAIT)
        finally:
            os.kill(running.pid, signal.SIGCONT)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(os.stat(program).st_mtime_ns, installed, "the program's file is untouched")
        entry, _ = self.entry()
        self.assertNotEqual(entry["DisplayVersion"], '"0.0.1"')
        # Once it handles messages again, it closes when asked.
        self.install(self.older_setup, "/S")
        self.assertEqual(running.wait_exit(timeout=30), 0)
        self.assertTrue(filecmp.cmp(program, self.older_program, shallow=False))

    @staticmethod
    def settled(window, unlike=None, timeout=harness.DEFAULT_TIMEOUT):
        """The window's screenshot once two in a row are alike (and unlike
        the image unlike)."""
        shots = [window.screenshot()]

        def still():
            shots.append(window.screenshot())
            alike = shots[-1].rgb == shots[-2].rgb
            return shots[-1] if alike and (unlike is None or shots[-1].rgb != unlike.rgb) else None

        return harness.wait_until(still, timeout, interval=0.3, message="the setup's window did not settle")

    def next_page(self, window, *keys, click=None, timeout=harness.DEFAULT_TIMEOUT):
        """Presses keys in the setup's window, or clicks a point of it, and
        waits until it shows something else and holds still; returns that
        screenshot."""
        before = self.settled(window)
        if click:
            self.display.click(*window.point(*click))
        else:
            self.display.key(*keys)
        return self.settled(window, unlike=before, timeout=timeout)

    def test_shown_setup_speaks_the_users_language_and_the_desktop_shortcut_can_be_declined(self):
        setup = self.prefix.launch(self.setup, env={"LANG": "zh_CN.UTF-8"})
        window = setup.main_window(timeout=60)
        self.assertEqual(window.title().strip(), "Torvane 排名查询 安装")
        artifacts = harness.artifact_dir()
        # Each button by its access key (the licence page's text field takes
        # Enter for itself); each check box by a click, which toggles it once
        # where its access key under Wine at times only moves the focus.
        self.settled(window).save_png(os.path.join(artifacts, "setup-zh-welcome.png"))
        self.next_page(window, "alt+n").save_png(os.path.join(artifacts, "setup-zh-licence.png"))
        self.next_page(window, "alt+i").save_png(os.path.join(artifacts, "setup-zh-shortcuts.png"))
        self.next_page(window, click=DESKTOP_CHECK_BOX).save_png(os.path.join(artifacts, "setup-zh-declined.png"))
        # Install, and on the last page leave the program unstarted.
        self.next_page(window, "alt+i", timeout=60).save_png(os.path.join(artifacts, "setup-zh-finished.png"))
        self.next_page(window, click=RUN_CHECK_BOX)
        self.display.key("alt+f")
        self.assertEqual(setup.wait_exit(timeout=30), 0)
        self.prefix.wait_idle()

        shortcuts = self.prefix.shortcuts()
        self.assertEqual([os.path.basename(p) for p in shortcuts], ["Torvane 排名查询.lnk"])
        self.assertIn("/Start Menu/", shortcuts[0])
        entry, _ = self.entry()
        self.assertEqual(entry["DisplayName"], '"Torvane 排名查询"')
        self.assertRegex(entry["Publisher"], r'^".+"$')

        # In English elsewhere.
        english = self.prefix.launch(self.setup, env={"LANG": "C.UTF-8"})
        self.assertEqual(english.main_window(timeout=60).title().strip(), "Torvane Setup")
        english.stop()
        self.prefix.wait_idle()
        # A later setup keeps the declined desktop shortcut away, and
        # replaces the Start-menu shortcut of the other language.
        self.install(self.setup, "/S")
        self.assertEqual([os.path.basename(p) for p in self.prefix.shortcuts()], ["Torvane.lnk"])


if __name__ == "__main__":
    harness.main()
