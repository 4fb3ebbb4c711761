"""The program under hostile use, from outside: a megabyte pasted into the
seller field leaves the window answering and the query carrying the 4,096
characters the field kept; the browser the footer link opens gets the user's
environment, not the tool's own switches; the web content runs in a sandbox
that holds no user file; and nothing is written on standard error.

The default handler for web addresses is a test one that writes its
environment to a file; the clipboard is held by xclip; a session bus runs as
in a desktop session."""

import os
import stat
import subprocess
import unittest

from app_case import LINK, SELLER, SITE_VARIABLE, AppCase, centre, harness, wait_for

HANDLER = "torvane-env-browser.desktop"
FIELD_LIMIT = 4096
# Switches the tool sets for its own processes only.
TOOL_VARIABLES = ("GDK_GL", "MESA_SHADER_CACHE_DISABLE", "GST_REGISTRY")


def command_of(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read().replace(b"\0", b" ").decode("utf-8", "replace")
    except OSError:
        return ""


def start_session_bus(display):
    """A D-Bus session bus for the display's programs, as a desktop session
    has one (the web engine's sandbox reaches the accessibility bus through
    it). Returns the daemon's process, to be ended by its pid."""
    read_fd, write_fd = os.pipe()
    try:
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=%d" % write_fd],
                                  pass_fds=(write_fd,), env=display.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
    finally:
        os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        address = pipe.readline().strip()
    if not address:
        harness._end_process(daemon)
        raise RuntimeError("dbus-daemon gave no address")
    display.env["DBUS_SESSION_BUS_ADDRESS"] = address
    return daemon


class HardeningTest(AppCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.addClassCleanup(harness._end_process, start_session_bus(cls.display))
        home = cls.display.home
        # A file of the user's that web content must not reach.
        cls.secret = os.path.join(home, "data", "secret.txt")
        with open(cls.secret, "w") as f:
            f.write("the user's own\n")
        cls.environment = os.path.join(home, "handler-environment.txt")
        script = os.path.join(home, "show-environment")
        with open(script, "w") as f:
            f.write("#!/bin/sh\nenv > '%s.part' && mv '%s.part' '%s'\n" % ((cls.environment,) * 3))
        os.chmod(script, stat.S_IRWXU)
        applications = os.path.join(home, "data", "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, HANDLER), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Environment browser\nExec=%s %%u\nNoDisplay=true\n"
                    "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n" % script)
        with open(os.path.join(home, "config", "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\nx-scheme-handler/http=%s\nx-scheme-handler/https=%s\n" %
                    (HANDLER, HANDLER))

    def hold_clipboard(self, text):
        """xclip owns the clipboard with text until the test ends."""
        holder = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-in"], env=self.display.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(harness._end_process, holder)
        holder.stdin.write(text.encode("utf-8"))
        holder.stdin.close()
        harness.wait_until(lambda: self.display.run(["xclip", "-o", "-selection", "clipboard"]).stdout[:40] ==
                           text[:40], message="xclip does not hold the clipboard")

    def test_a_megabyte_paste_the_footer_link_and_a_query(self):
        app = self.start()
        self.hold_clipboard("https://item.example/?id=" + "7" * (1 << 20))
        self.display.click(*self.at(*centre(SELLER)))
        self.display.key("ctrl+v")
        # The text comes from xclip in pieces; once it shows, keys after it.
        wait_for(lambda: self.fields_look()[1], "black", "the seller field after the paste", timeout=60)
        self.display.key("Home", "Right", "Left", "End")

        # The footer link: the handler's environment is the user's, without
        # the tool's switches.
        self.display.click(*self.at(*centre(LINK)))
        harness.wait_until(lambda: os.path.exists(self.environment), timeout=30,
                           message="the default handler was not started from the footer")
        with open(self.environment) as f:
            handed = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        for name in TOOL_VARIABLES:
            self.assertNotIn(name, handed)
        self.assertEqual(handed.get("HOME"), self.display.home)
        self.assertEqual(handed.get("DISPLAY"), self.display.display)

        # The query carries what the field kept.
        self.display.key("shift+Tab")
        count = len(self.server.reports()) + 1
        self.display.type_text("shoes")
        wait_for(lambda: self.fields_look()[0], "black", "the keyword field after typing")
        self.display.key("Return")
        try:
            _, href = self.server.wait_for_report(count=count, timeout=60)
        finally:
            self.save(self.display.screenshot(), "app-hardening-query.png")
        seller = href.split("#username=", 1)[1].split("&keyword=", 1)[0]
        self.assertEqual(len(seller), FIELD_LIMIT)
        self.assertTrue(seller.startswith("https://item.example/?id=777"), seller[:40])
        self.assertTrue(href.endswith("&keyword=shoes"), href[-40:])
        self.assertEqual(app.stderr, [], "the program wrote on standard error")

    def test_web_content_runs_in_a_sandbox_without_the_users_files(self):
        app = self.start()
        count = len(self.server.reports()) + 1
        self.display.type_text("kw")
        self.display.key("Tab")
        self.display.type_text("seller")
        self.display.key("Return")
        self.server.wait_for_report(count=count, timeout=60)
        web = harness.web_processes(app.pid)
        self.assertTrue(web, "no web process below pid %d" % app.pid)
        if any("without their sandbox" in line for line in app.stderr):
            self.assertEqual(sum("without their sandbox" in line for line in app.stderr), 1)
            self.skipTest("this machine cannot start the sandbox: " + " ".join(app.stderr))
        own = os.readlink("/proc/%d/ns/mnt" % app.pid)
        for pid in web:
            self.assertNotEqual(os.readlink("/proc/%d/ns/mnt" % pid), own, command_of(pid))
            # The user's files are not in its view; the system's libraries are.
            self.assertTrue(os.path.exists(self.secret))
            self.assertFalse(os.path.exists("/proc/%d/root%s" % (pid, self.secret)), command_of(pid))
            self.assertTrue(os.path.exists("/proc/%d/root/usr/lib" % pid))
        self.assertEqual(app.stderr, [])

    def test_without_bubblewrap_pages_show_and_the_program_says_so_once(self):
        # A PATH on which the D-Bus proxy is found and bubblewrap is not.
        tools = os.path.join(self.display.home, "tools-without-bwrap")
        os.makedirs(tools, exist_ok=True)
        proxy = os.path.join(tools, "xdg-dbus-proxy")
        if not os.path.exists(proxy):
            os.symlink("/usr/bin/xdg-dbus-proxy", proxy)
        self.display.mouse_move(1900, 1060)
        self.app = self.display.launch([self.program], env={"PATH": tools, SITE_VARIABLE: self.site})
        self.addCleanup(self.app.stop)
        self.window = self.app.main_window()
        wait_for(self.fields_look, ("grey", "grey"), "the fields after start-up (keyword, seller)")
        count = len(self.server.reports()) + 1
        self.display.type_text("kw")
        self.display.key("Tab")
        self.display.type_text("seller")
        self.display.key("Return")
        self.server.wait_for_report(count=count, timeout=60)
        web = harness.web_processes(self.app.pid)
        self.assertTrue(web)
        self.assertEqual([os.readlink("/proc/%d/ns/mnt" % p) for p in web],
                         [os.readlink("/proc/%d/ns/mnt" % self.app.pid)] * len(web))
        self.assertEqual(self.app.stderr, ["Web pages are shown without their sandbox: it cannot start on this "
                                           "machine (bwrap is not installed)."])


if __name__ == "__main__":
    unittest.main(verbosity=2)
