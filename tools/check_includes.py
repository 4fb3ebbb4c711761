#!/usr/bin/env python3
"""Fails when the sources' include graph has a circle among modules, when an
include points up the class layer's stack, or when sources lie at the top of
platform/.

A module is a header and its source of the same name (platform/forms/forms.h
and forms.cpp). Module A uses module B when a file of A includes a file of B.
A circle of uses means neither side can be understood, built or moved without
the other, which the one-way layering of the class layer rules out; a source
at platform/'s top would belong to no layer's library.

The direction comes from the libraries platform/CMakeLists.txt declares: a
folder of platform/ may include only itself and the folders of the libraries
it links, directly or through others; kit/ what kit/CMakeLists.txt links. An
include up the stack may compile and even link (a header-only use), yet it
makes the lower folder depend on the upper one. Two folders are no library of
the stack: app/ is the program, over everything; platform/gtk/webkit/ is the
web engine module, which the GTK backend loads and which carries the page
rules. A tree without platform/CMakeLists.txt is checked for circles only.

Usage: check_includes.py [project root]   (default: the parent of tools/)
"""

import os
import re
import sys

FOLDERS = ("app", "kit", "platform")
SOURCE_SUFFIXES = (".cpp.in", ".cpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)

# The layer files and the functions in them that declare a folder's library.
LAYER_FILES = ("platform/CMakeLists.txt", "kit/CMakeLists.txt")
LIBRARY_FUNCTIONS = ("torvane_platform_library", "torvane_windows_library")
TARGET_PREFIX = "torvane_"
# Folders whose code is no library of the stack, and the libraries whose
# folders they may include besides their own: None for everything.
OUTSIDE_THE_STACK = {
    "app": None,
    "platform/gtk/webkit": ("torvane_gtk", "torvane_webpage"),
}
CMAKE_TOKEN = re.compile(r'"(?:\\.|[^"\\])*"|#[^\n]*|[()]|[^\s()#"]+')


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


def include_lines(root, files):
    """(file, included file) for each include of one checked file by another."""
    found = []
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8") as source:
            text = source.read()
        for target in INCLUDE.findall(text):
            included = resolve(root, path, target)
            if included is not None:
                found.append((path, included))
    return found


def include_graph(files, lines):
    """Module -> {used module: [(file, included file), ...]}."""
    graph = {module_of(path): {} for path in files}
    for path, included in lines:
        module = module_of(path)
        used = module_of(included)
        if used and used != module:
            graph[module].setdefault(used, []).append((path, included))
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


def cmake_commands(text):
    """(name, [arguments]) of each command in a CMake file, function and
    macro bodies left out (their arguments are the caller's)."""
    commands = []
    tokens = [t for t in CMAKE_TOKEN.findall(text) if not t.startswith("#")]
    at = 0
    skipping = None
    while at < len(tokens):
        name = tokens[at]
        if at + 1 >= len(tokens) or tokens[at + 1] != "(":
            at += 1
            continue
        depth = 0
        arguments = []
        at += 1
        while at < len(tokens):
            token = tokens[at]
            at += 1
            if token == "(":
                depth += 1
                if depth == 1:
                    continue
            elif token == ")":
                depth -= 1
                if depth == 0:
                    break
            arguments.append(token.strip('"'))
        lowered = name.lower()
        if skipping:
            if lowered == "end" + skipping:
                skipping = None
        elif lowered in ("function", "macro"):
            skipping = lowered
        else:
            commands.append((lowered, arguments))
    return commands


def layer_links(root):
    """Target -> the targets it links, and target -> its folder, from the
    layer files; None when the tree has no platform/CMakeLists.txt."""
    if not os.path.isfile(os.path.join(root, LAYER_FILES[0])):
        return None
    links = {}
    folders = {}
    variables = {}
    declared = []
    for layer_file in LAYER_FILES:
        path = os.path.join(root, layer_file)
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as source:
            commands = cmake_commands(source.read())
        top = layer_file.split("/")[0]
        for name, arguments in commands:
            if name == "set" and arguments:
                variables.setdefault(arguments[0], []).extend(arguments[1:])
            elif name in LIBRARY_FUNCTIONS and arguments:
                target = TARGET_PREFIX + arguments[0]
                folders[target] = f"{top}/{arguments[0]}"
                linked = arguments[arguments.index("LINKS") + 1:] if "LINKS" in arguments else []
                declared.append((target, linked))
            elif name == "target_link_libraries" and arguments:
                declared.append((arguments[0], arguments[1:]))
            elif name == "add_library" and len(arguments) > 1 and arguments[0].startswith(TARGET_PREFIX):
                # A library of sources made directly (not by a library
                # function) has the folder of its name: the layer file's own
                # (torvane_kit) or one in it (torvane_webpage). An interface
                # library only gathers others.
                if arguments[1] == "INTERFACE":
                    continue
                folder = arguments[0][len(TARGET_PREFIX):]
                if folder == top:
                    folders.setdefault(arguments[0], top)
                elif os.path.isdir(os.path.join(root, top, folder)):
                    folders.setdefault(arguments[0], f"{top}/{folder}")

    def expand(item):
        found = re.fullmatch(r"\$\{(\w+)\}", item)
        if not found:
            return [item]
        # A variable set in both branches of a platform switch stands for both.
        return [expanded for value in variables.get(found.group(1), []) for expanded in expand(value)]

    for target, linked in declared:
        uses = links.setdefault(target, set())
        for item in linked:
            uses.update(t for t in expand(item) if t.startswith(TARGET_PREFIX))
    return links, folders


def folder_of(path):
    """The folder whose rule an included or including file follows."""
    for folder in OUTSIDE_THE_STACK:
        if path.startswith(folder + "/"):
            return folder
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] == "platform" and len(parts) > 2 else parts[0]


def allowed_folders(links, folders):
    """Folder -> the folders it may include, None for every folder."""
    def beneath(targets):
        seen = set()
        pending = list(targets)
        while pending:
            target = pending.pop()
            if target in seen:
                continue
            seen.add(target)
            pending.extend(links.get(target, ()))
        return {folders[t] for t in seen if t in folders}

    allowed = {folder: beneath([target]) for target, folder in folders.items()}
    for folder, targets in OUTSIDE_THE_STACK.items():
        allowed[folder] = None if targets is None else beneath(targets) | {folder}
    return allowed


def upward_includes(lines, table):
    """(file, included file, why) for each include that leaves what the
    including file's folder may include."""
    links, folders = table
    allowed = allowed_folders(links, folders)
    targets = {folder: target for target, folder in folders.items()}
    found = []
    for path, included in lines:
        folder = folder_of(path)
        if folder_of(included) == folder:
            continue
        if folder not in allowed:
            found.append((path, included, f"{folder}/ is no library in {LAYER_FILES[0]}"))
            continue
        may = allowed[folder]
        if may is not None and folder_of(included) not in may:
            linked = sorted(links.get(targets.get(folder), ()))
            why = f"{folder}/ links " + (", ".join(linked) if linked else "none of the layer's libraries")
            found.append((path, included, why))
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

    files = list(source_files(root))
    lines = include_lines(root, files)
    graph = include_graph(files, lines)
    for component in circles(graph):
        failed = True
        members = set(component)
        print("Include circle among: " + ", ".join(component))
        for module in component:
            for used, lines in sorted(graph[module].items()):
                if used in members:
                    for path, included in lines:
                        print(f"  {path} includes {included}")

    table = layer_links(root)
    if table is not None:
        upward = upward_includes(lines, table)
        if upward:
            failed = True
            print("Includes up the stack (a folder includes only its own files and those of the libraries it links):")
            for path, included, why in upward:
                print(f"  {path} includes {included}: {why}")

    if not failed:
        direction = ", every include down the stack" if table is not None else ""
        print(f"{len(graph)} modules in {', '.join(FOLDERS)}: no include circles{direction}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
