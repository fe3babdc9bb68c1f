#!/usr/bin/env python3
"""The layer check on a small fixture tree: the clean tree passes, each planted include fails
(or passes) as the rules say, naming the file, the line and both layers."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "check_layers.py")
TREE = os.path.join(HERE, "testdata", "tree")


def run(root):
    done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


class LayerCheckTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, lines = run(TREE)
        self.assertEqual(code, 0, lines)

    def test_planted_includes(self):
        # files planted in a copy of the clean tree, and the lines the check must print (none: it passes)
        cases = [
            ("back-include into a higher layer",
             {"kivora/model/ModelPitch.cpp": '#include "kivora/model/ModelUser.h"\n\n#include "kivora/net/API.h"\n'},
             ["kivora/model/ModelPitch.cpp:3: layer kivora/model includes kivora/net/API.h of layer kivora/net, "
              "which is above it"]),
            ("back-include through the platform include dir",
             {"platform/base/Log.cpp": '#include "ui/View.h"\n'},
             ["platform/base/Log.cpp:1: layer platform/base includes platform/ui/View.h of layer platform/ui, "
              "which is above it"]),
            ("a screen including the application",
             {"kivora/team/TeamCell.cpp": '#include "kivora/app/OSAppDelegate.h"\n'},
             ["kivora/team/TeamCell.cpp:1: layer screens includes kivora/app/OSAppDelegate.h of layer kivora/app, "
              "which is above it"]),
            ("a test including test support of a higher layer",
             {"kivora/model/ModelUser_test.cpp": '#include "kivora/model/ModelUser.h"\n#include "kivora/net/NetTestFixture.h"\n'},
             ["kivora/model/ModelUser_test.cpp:2: layer kivora/model includes kivora/net/NetTestFixture.h of layer "
              "kivora/net, which is above it"]),
            ("a test including test support of a lower layer and of its own",
             {"kivora/net/API_test.cpp": '#include "kivora/net/NetTestFixture.h"\n#include "testing/StubServer.h"\n',
              "kivora/team/TeamFixture.h": '#pragma once\n#include "kivora/net/NetTestFixture.h"\n',
              "kivora/team/TeamCell_test.cpp": '#include "kivora/team/TeamFixture.h"\n'},
             []),
            ("production code including test support",
             {"kivora/team/TeamCell.cpp": '#include "kivora/net/NetTestFixture.h"\n',
              "kivora/model/ModelTeam.cpp": '#include "testing/StubServer.h"\n'},
             ["kivora/model/ModelTeam.cpp:1: layer kivora/model includes test support platform/testing/StubServer.h "
              "(layer platform/testing) outside a test",
              "kivora/team/TeamCell.cpp:1: layer screens includes test support kivora/net/NetTestFixture.h "
              "(layer kivora/net) outside a test"]),
            ("a header that pulls in test support is test support to its includers",
             {"kivora/net/Helper.h": '#pragma once\n#include "kivora/net/NetTestFixture.h"\n',
              "kivora/net/Helper.cpp": '#include "kivora/net/Helper.h"\n'},
             ["kivora/net/Helper.cpp:1: layer kivora/net includes test support kivora/net/Helper.h "
              "(layer kivora/net) outside a test"]),
            ("a header using a test framework is test support",
             {"kivora/model/Matchers.h": '#pragma once\n#include <gmock/gmock.h>\n',
              "kivora/model/ModelUser_test.cpp": '#include "kivora/model/Matchers.h"\n',
              "kivora/model/ModelTeam.cpp": '#include "kivora/model/Matchers.h"\n'},
             ["kivora/model/ModelTeam.cpp:1: layer kivora/model includes test support kivora/model/Matchers.h "
              "(layer kivora/model) outside a test"]),
            ("an include that names no file",
             {"kivora/model/ModelTeam.cpp": '#include "kivora/model/Missing.h"\n'},
             ['kivora/model/ModelTeam.cpp:1: layer kivora/model includes "kivora/model/Missing.h", which is no file '
              "of the tree nor a known generated header"]),
            ("a folder missing from the table",
             {"kivora/extra/Extra.h": "#pragma once\n"},
             ["kivora/extra/Extra.h:1: not in any layer of the table"]),
            ("fixture trees and build folders are not scanned",
             {"tools/layers/testdata/t/kivora/model/Bad.cpp": '#include "Missing.h"\n',
              "tools/build/CMakeCache.txt": "",
              "tools/build/generated/Bad.cpp": '#include "Missing.h"\n'},
             []),
        ]
        for name, planted, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                root = os.path.join(tmp, "tree")
                shutil.copytree(TREE, root)
                for path, text in planted.items():
                    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                    with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                        f.write(text)
                code, lines = run(root)
                problems = [l for l in lines if not l.endswith("keep to the layers")]
                self.assertEqual(problems, expected)
                self.assertEqual(code, 1 if expected else 0, lines)


if __name__ == "__main__":
    unittest.main()
