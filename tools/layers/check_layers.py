#!/usr/bin/env python3
"""Holds every quoted #include of the tree to the layer order below.

A file may include headers of its own layer and of the layers below it, never of one above.
Exits non-zero and prints file:line with both layers for each include that breaks the order.
"""

import argparse
import os
import re
import sys

# The layers, lowest first: each row is one layer, named, with the folders it holds.
# This table is the source of truth; docs/architecture.md repeats it for readers.
LAYERS = [
    ("platform/base", ["platform/base"]),
    ("platform/http", ["platform/http"]),
    ("platform/ui", ["platform/ui"]),
    ("platform/kit", ["platform/kit"]),
    ("platform/desktop", ["platform/desktop"]),
    ("platform/testing", ["platform/testing"]),
    ("kivora/location", ["kivora/location"]),
    ("kivora/model", ["kivora/model"]),
    ("kivora/common", ["kivora/common"]),
    ("kivora/net", ["kivora/net"]),
    ("kivora/base", ["kivora/base"]),
    ("screens", ["kivora/account", "kivora/team", "kivora/match", "kivora/dressroom",
                 "kivora/formation", "kivora/pitch", "kivora/player", "kivora/finance",
                 "kivora/feed", "kivora/web"]),
    ("kivora/app", ["kivora/app"]),
    ("tools and bench", ["tools", "bench"]),
]

# The folders scanned, and the folders a quoted include is looked up in after the includer's own
# (the include directories every library gets, plus the simulator's own).
SCANNED = ["platform", "kivora", "tools", "bench"]
INCLUDE_DIRS = ["", "platform"]
EXTRA_INCLUDE_DIRS = {"tools": ["tools/sim", "tools/demo-server", "tools/icons", "tools/contact-sheet"]}

# Headers the build writes into build/generated, with the layer they count as. BuildConfig.h holds
# the values fixed at configure time that platform/base reads, so every layer may include it.
GENERATED = {"BuildConfig.h": "platform/base", "SimScripts.inc": "tools and bench"}

# Test support (platform/testing) is open to test code of any layer; production code may use test
# support only in these layers.
TEST_SUPPORT_LAYER = "platform/testing"
TEST_SUPPORT_USERS = ["tools and bench"]

# Fixture trees of this check and folders holding a CMake build are not part of the source.
SKIPPED_DIRS = {"testdata"}

SOURCE_SUFFIXES = (".h", ".cpp")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
FRAMEWORK_INCLUDE = re.compile(r'^\s*#\s*include\s*<(gtest|gmock)/')

RANK = {name: rank for rank, (name, _) in enumerate(LAYERS)}


def layer_of(path):
    """The layer name of a root-relative path (longest folder match), or None."""
    best = None
    for name, folders in LAYERS:
        for folder in folders:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best[1]):
                    best = (name, folder)
    return best[0] if best else None


def source_files(root):
    for top in SCANNED:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith(".") and d not in SKIPPED_DIRS
                                 and not os.path.exists(os.path.join(dirpath, d, "CMakeCache.txt")))
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def read_includes(root, path):
    """(quoted includes as (line, text), whether it includes a test framework)."""
    quoted, framework = [], False
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = QUOTED_INCLUDE.match(line)
            if m:
                quoted.append((number, m.group(1)))
            elif FRAMEWORK_INCLUDE.match(line):
                framework = True
    return quoted, framework


def resolve(root, includer, text):
    """The root-relative path an include names, or None when no file of the tree matches."""
    dirs = [os.path.dirname(includer)] + INCLUDE_DIRS
    for prefix, extra in EXTRA_INCLUDE_DIRS.items():
        if includer.startswith(prefix + "/"):
            dirs += extra
    for d in dirs:
        candidate = os.path.normpath(os.path.join(d, text)).replace(os.sep, "/")
        if not candidate.startswith("../") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def is_test_file(path):
    return path.endswith("_test.cpp")


def find_test_support(root, files, includes, resolved):
    """Files that are test support: platform/testing, and headers that include a test framework
    or other test support (followed until nothing changes)."""
    support = {p for p in files if layer_of(p) == TEST_SUPPORT_LAYER}
    support |= {p for p in files if p.endswith(".h") and includes[p][1]}
    changed = True
    while changed:
        changed = False
        for p in files:
            if p.endswith(".h") and p not in support and any(t in support for t in resolved[p].values() if t):
                support.add(p)
                changed = True
    return support


def check(root):
    files = list(source_files(root))
    includes = {p: read_includes(root, p) for p in files}
    resolved = {p: {text: resolve(root, p, text) for _, text in includes[p][0]} for p in files}
    support = find_test_support(root, files, includes, resolved)
    problems = []
    count = 0
    for path in files:
        own = layer_of(path)
        if own is None:
            problems.append(f"{path}:1: not in any layer of the table")
            continue
        test_code = is_test_file(path) or path in support
        for line, text in includes[path][0]:
            count += 1
            where = f"{path}:{line}"
            target = resolved[path][text]
            if target is None:
                if text in GENERATED:
                    target_layer = GENERATED[text]
                else:
                    problems.append(f'{where}: layer {own} includes "{text}", which is no file of the tree '
                                    f"nor a known generated header")
                    continue
            else:
                target_layer = layer_of(target)
                if target_layer is None:
                    problems.append(f"{where}: layer {own} includes {target}, which is in no layer")
                    continue
            if target in support and not test_code and own not in TEST_SUPPORT_USERS:
                problems.append(f"{where}: layer {own} includes test support {target} "
                                f"(layer {target_layer}) outside a test")
                continue
            if target_layer == TEST_SUPPORT_LAYER and test_code:
                continue
            if RANK[target_layer] > RANK[own]:
                problems.append(f"{where}: layer {own} includes {target or text} of layer {target_layer}, "
                                f"which is above it")
    return problems, len(files), count


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..")),
                        help="the tree to check (default: this script's repository)")
    args = parser.parse_args(argv)
    problems, files, count = check(os.path.abspath(args.root))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} layer violation(s) in {files} files", file=sys.stderr)
        return 1
    print(f"{count} includes of {files} files keep to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
