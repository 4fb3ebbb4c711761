"""The Debian package as a user's system would receive it: CPack builds it
from the build tree, it is unpacked into a private root, and what it holds is
checked there: the control fields, dependencies that cover every library its
programs link, the desktop entry and AppStream metainfo (each through its own
validator), the icon in every size, the licence.

Run by ctest with TORVANE_BUILD_DIR (the configured and built tree),
TORVANE_CPACK (the cpack program), TORVANE_VERSION and TORVANE_APPSTREAM_ID."""

import glob
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

ICON_SIZES = [16, 24, 32, 48, 64, 72, 96, 128, 256]
MAIN_CATEGORIES = {"AudioVideo", "Audio", "Video", "Development", "Education", "Game", "Graphics", "Network",
                   "Office", "Science", "Settings", "System", "Utility"}
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def run(*command):
    """Runs a command and returns what it printed (standard output and
    error together) and its status."""
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.stdout, done.returncode


def png_header(path):
    """Width, height, bit depth and colour type from a PNG file's header."""
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError("%s is not a PNG file" % path)
    width, height, depth, colour = struct.unpack(">IIBB", head[16:26])
    return width, height, depth, colour


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def needed_libraries(path):
    """The sonames an ELF file names as NEEDED in its dynamic section."""
    output, status = run("objdump", "-p", path)
    if status != 0:
        raise AssertionError("objdump cannot read %s:\n%s" % (path, output))
    return re.findall(r"^\s*NEEDED\s+(\S+)$", output, re.MULTILINE)


def owning_packages(sonames):
    """For each soname, the installed packages that ship a file of that name,
    without their architecture qualifier."""
    owners = {soname: set() for soname in sonames}
    output, _ = run("dpkg-query", "-S", *("*/" + soname for soname in sonames))
    for line in output.splitlines():
        packages, separator, path = line.partition(": ")
        if separator and os.path.basename(path) in owners:
            owners[os.path.basename(path)] |= {p.split(":")[0] for p in packages.split(", ")}
    return owners


def depends_names(depends):
    """The package names in a Depends field, alternatives included."""
    return {re.split(r"[\s(]", alternative.strip(), maxsplit=1)[0]
            for entry in depends.split(",") for alternative in entry.split("|") if alternative.strip()}


def read_desktop_entry(path):
    """The keys of the [Desktop Entry] group, localised ones under their full
    name (Name[zh_CN])."""
    keys = {}
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            if group == "[Desktop Entry]":
                key, _, value = line.partition("=")
                keys[key] = value
    return keys


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.build_dir = os.environ["TORVANE_BUILD_DIR"]
        cls.version = os.environ["TORVANE_VERSION"]
        cls.component_id = os.environ["TORVANE_APPSTREAM_ID"]
        cls.work = tempfile.mkdtemp(prefix="torvane-package-")
        output, status = run(os.environ["TORVANE_CPACK"], "-G", "DEB",
                             "--config", os.path.join(cls.build_dir, "CPackConfig.cmake"), "-B", cls.work)
        if status != 0:
            shutil.rmtree(cls.work)
            raise AssertionError("cpack failed:\n" + output)
        debs = glob.glob(os.path.join(cls.work, "*.deb"))
        if len(debs) != 1:
            shutil.rmtree(cls.work)
            raise AssertionError("cpack made %d .deb files, not one:\n%s" % (len(debs), output))
        cls.deb = debs[0]
        cls.root = os.path.join(cls.work, "root")
        output, status = run("dpkg-deb", "-x", cls.deb, cls.root)
        if status != 0:
            shutil.rmtree(cls.work)
            raise AssertionError("dpkg-deb -x failed:\n" + output)
        cls.desktop = os.path.join(cls.root, "usr/share/applications/torvane.desktop")
        cls.metainfo = os.path.join(cls.root, "usr/share/metainfo/%s.metainfo.xml" % cls.component_id)
        print("package %s: %d bytes" % (os.path.basename(cls.deb), os.path.getsize(cls.deb)))
        print("Depends: " + cls.field("Depends"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    @classmethod
    def field(cls, name):
        output, status = run("dpkg-deb", "--field", cls.deb, name)
        if status != 0:
            raise AssertionError("dpkg-deb --field %s failed:\n%s" % (name, output))
        return output.strip()

    def files(self):
        """Every file in the package, by its path below the root."""
        found = set()
        for folder, _, names in os.walk(self.root):
            for name in names:
                found.add(os.path.relpath(os.path.join(folder, name), self.root))
        return found

    def test_control_fields_name_describe_and_place_the_package(self):
        architecture, _ = run("dpkg", "--print-architecture")
        self.assertEqual(self.field("Package"), "torvane")
        self.assertEqual(self.field("Version"), self.version)
        self.assertEqual(self.field("Architecture"), architecture.strip())
        self.assertRegex(self.field("Maintainer"), r"^[^<>]*\S <[^<>@\s]+@[^<>@\s]+>$")
        self.assertEqual(self.field("Section"), "web")
        self.assertEqual(self.field("Priority"), "optional")
        summary, *body = self.field("Description").splitlines()
        self.assertTrue(summary.strip(), "no summary")
        self.assertTrue(body, "no extended description")
        for line in [summary] + body:
            self.assertLessEqual(len(line), 80, "description line too long: %r" % line)
        # What the program uses when the system has it: the Chinese faces and
        # the web content's sandbox.
        self.assertLessEqual({"fonts-arphic-uming", "bubblewrap", "xdg-dbus-proxy"},
                             depends_names(self.field("Recommends")))

    def test_depends_cover_every_library_the_programs_link(self):
        depends = depends_names(self.field("Depends"))
        elf_files = [f for f in sorted(self.files()) if is_elf(os.path.join(self.root, f))]
        self.assertIn("usr/bin/torvane", elf_files)
        packaged = {os.path.basename(f) for f in elf_files}
        needs = {elf: [s for s in needed_libraries(os.path.join(self.root, elf)) if s not in packaged]
                 for elf in elf_files}
        owners = owning_packages(sorted({s for sonames in needs.values() for s in sonames}))
        for elf, sonames in needs.items():
            for soname in sonames:
                self.assertTrue(owners[soname], "%s needs %s, which no installed package ships" % (elf, soname))
                self.assertTrue(owners[soname] & depends, "%s needs %s from %s, not in Depends %s" %
                                (elf, soname, ", ".join(sorted(owners[soname])), sorted(depends)))

    def test_files_are_where_the_desktop_looks_and_owned_by_root(self):
        # The web engine is a module the program loads on demand, beside it in lib/torvane.
        expected = {"usr/bin/torvane", "usr/lib/torvane/libtorvane_webkit.so", "usr/share/applications/torvane.desktop",
                    "usr/share/metainfo/%s.metainfo.xml" % self.component_id, "usr/share/doc/torvane/copyright"}
        expected |= {"usr/share/icons/hicolor/%dx%d/apps/torvane.png" % (s, s) for s in ICON_SIZES}
        self.assertEqual(self.files(), expected)
        listing, status = run("dpkg-deb", "--contents", self.deb)
        self.assertEqual(status, 0, listing)
        for line in listing.splitlines():
            mode, owner, _, _, _, path = line.split(None, 5)
            self.assertEqual(owner, "root/root", path)
            if mode.startswith("d") or path == "./usr/bin/torvane":
                self.assertEqual(mode[1:], "rwxr-xr-x", path)
            else:
                self.assertEqual(mode[1:], "rw-r--r--", path)

    def test_desktop_entry_is_valid_and_names_what_the_package_holds(self):
        output, status = run("desktop-file-validate", self.desktop)
        self.assertEqual((output, status), ("", 0), "desktop-file-validate")
        entry = read_desktop_entry(self.desktop)
        self.assertEqual(entry.get("Type"), "Application")
        self.assertTrue(os.access(os.path.join(self.root, "usr/bin", entry["Exec"].split()[0]), os.X_OK),
                        "Exec names no program in the package")
        self.assertTrue(os.path.exists(os.path.join(self.root, "usr/share/icons/hicolor/256x256/apps",
                                                    entry["Icon"] + ".png")), "Icon names no icon in the package")
        for key in ("Name[zh_CN]", "Comment[zh_CN]", "Keywords", "Keywords[zh_CN]"):
            self.assertTrue(entry.get(key), "%s is missing or empty" % key)
        self.assertEqual(entry.get("StartupNotify"), "true")
        categories = [c for c in entry.get("Categories", "").split(";") if c]
        self.assertEqual(len([c for c in categories if c in MAIN_CATEGORIES]), 1, categories)

    def test_metainfo_is_valid_in_english_and_chinese(self):
        output, status = run("appstreamcli", "validate", "--no-net", "--explain", self.metainfo)
        self.assertEqual(status, 0, output)
        component = ElementTree.parse(self.metainfo).getroot()
        self.assertEqual(component.get("type"), "desktop-application")
        self.assertEqual(component.findtext("id"), self.component_id)
        launchable = component.find("launchable[@type='desktop-id']")
        self.assertIsNotNone(launchable)
        self.assertTrue(os.path.exists(os.path.join(self.root, "usr/share/applications", launchable.text)),
                        "the launchable names no desktop entry in the package")
        self.assertEqual(component.findtext("project_license"), "MIT")
        for tag in ("name", "summary", "description/p"):
            languages = {element.get(XML_LANG) for element in component.findall(tag)}
            self.assertEqual(languages, {None, "zh_CN"}, tag)

    def test_icons_come_in_every_size_from_16_to_256(self):
        sizes = sorted(int(os.path.basename(os.path.dirname(os.path.dirname(p))).split("x")[0])
                       for p in glob.glob(os.path.join(self.root, "usr/share/icons/hicolor/*/apps/torvane.png")))
        self.assertEqual(sizes, ICON_SIZES)
        for size in ICON_SIZES:
            path = os.path.join(self.root, "usr/share/icons/hicolor/%dx%d/apps/torvane.png" % (size, size))
            self.assertEqual(png_header(path), (size, size, 8, 6), path)

    def test_licence_is_the_mit_licence_of_the_torvane_developers(self):
        with open(os.path.join(self.root, "usr/share/doc/torvane/copyright"), encoding="utf-8") as f:
            text = f.read()
        self.assertTrue(text.startswith("MIT License\n"))
        self.assertRegex(text, r"Copyright \(c\) \d{4} The Torvane developers")
        self.assertIn("Permission is hereby granted, free of charge", text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
