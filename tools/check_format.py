#!/usr/bin/env python3
"""Fails when a C or C++ source of the project is not laid out as the
project's .clang-format says, naming each file that is not.

Usage: check_format.py <clang-format> [project root]   (default root: the
parent of tools/)

The lint fixtures under tests/lint/ are left out: they are trees of their own
that show what the include check reports."""

import os
import subprocess
import sys

FOLDERS = ("app", "kit", "platform", "tests", "bench", "fuzz", "tools")
SUFFIXES = (".cpp", ".h", ".c", ".cpp.in")
EXCLUDED = ("tests/lint/",)


def sources(root):
    for folder in FOLDERS:
        for directory, subdirectories, names in os.walk(os.path.join(root, folder)):
            subdirectories.sort()
            for name in sorted(names):
                relative = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
                if relative.endswith(SUFFIXES) and not relative.startswith(EXCLUDED):
                    yield relative


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    clang_format = argv[1]
    root = os.path.abspath(argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(__file__), ".."))
    unformatted = []
    files = list(sources(root))
    for path in files:
        # --style=file takes the .clang-format at the root.
        result = subprocess.run([clang_format, "--dry-run", "--Werror", "--style=file", path], cwd=root,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if result.returncode != 0:
            unformatted.append(path)
    if unformatted:
        print("Not laid out as .clang-format says (run clang-format -i on them):")
        for path in unformatted:
            print("  " + path)
        return 1
    print(f"{len(files)} sources laid out as .clang-format says")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
