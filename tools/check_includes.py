#!/usr/bin/env python3
"""Fails when the sources' include graph has a circle among modules, or when
sources lie at the top of platform/.

A module is a header and its source of the same name (platform/forms/forms.h
and forms.cpp). Module A uses module B when a file of A includes a file of B.
A circle of uses means neither side can be understood, built or moved without
the other, which the one-way layering of the class layer rules out; a source
at platform/'s top would belong to no layer's library.

Usage: check_includes.py [project root]   (default: the parent of tools/)
"""

import os
import re
import sys

FOLDERS = ("app", "kit", "platform")
SOURCE_SUFFIXES = (".cpp.in", ".cpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def module_of(path):
    for suffix in SOURCE_SUFFIXES:
        if path.endswith(suffix):
            return path[: -len(suffix)]
    return None


def source_files(root):
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                full = os.path.join(directory, name)
                relative = os.path.relpath(full, root).replace(os.sep, "/")
                if module_of(relative):
                    yield relative


def resolve(root, including, target):
    """The included file relative to root, as the compiler finds it: next to
    the including file first, then from the project root. None for a file
    outside the checked folders (a system or generated header)."""
    for base in (os.path.dirname(including), ""):
        candidate = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate if candidate.split("/")[0] in FOLDERS else None
    return None


def include_graph(root, files):
    """Module -> {used module: [(file, included file), ...]}."""
    graph = {}
    for path in files:
        module = module_of(path)
        uses = graph.setdefault(module, {})
        with open(os.path.join(root, path), encoding="utf-8") as source:
            text = source.read()
        for target in INCLUDE.findall(text):
            included = resolve(root, path, target)
            if included is None:
                continue
            used = module_of(included)
            if used and used != module:
                uses.setdefault(used, []).append((path, included))
    return graph


def circles(graph):
    """The strongly connected components of more than one module (Tarjan)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = [0]

    def visit(module):
        index[module] = low[module] = counter[0]
        counter[0] += 1
        stack.append(module)
        on_stack.add(module)
        for used in sorted(graph.get(module, {})):
            if used not in index:
                visit(used)
                low[module] = min(low[module], low[used])
            elif used in on_stack:
                low[module] = min(low[module], index[used])
        if low[module] == index[module]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == module:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(max(1000, 4 * len(graph)))
    for module in sorted(graph):
        if module not in index:
            visit(module)
    return found


def loose_platform_sources(root):
    top = os.path.join(root, "platform")
    if not os.path.isdir(top):
        return []
    return sorted(
        name for name in os.listdir(top)
        if os.path.isfile(os.path.join(top, name)) and module_of(name)
    )


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    failed = False

    loose = loose_platform_sources(root)
    if loose:
        failed = True
        print("Sources at the top of platform/ (each belongs in a layer's folder):")
        for name in loose:
            print(f"  platform/{name}")

    graph = include_graph(root, source_files(root))
    for component in circles(graph):
        failed = True
        members = set(component)
        print("Include circle among: " + ", ".join(component))
        for module in component:
            for used, lines in sorted(graph[module].items()):
                if used in members:
                    for path, included in lines:
                        print(f"  {path} includes {included}")

    if not failed:
        print(f"{len(graph)} modules in {', '.join(FOLDERS)}: no include circles")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
