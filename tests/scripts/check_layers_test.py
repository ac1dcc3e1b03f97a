#!/usr/bin/env python3
"""The include check on a small tree of its own, and on the map of the real build.

    python3 tests/scripts/check_layers_test.py [BUILD_DIR/layers.json]
"""

import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts"))
import check_layers  # noqa: E402

# The build's map, when given on the command line.
REAL_MAP = sys.argv.pop(1) if __name__ == "__main__" and len(sys.argv) > 1 else None


def library(folder, links=(), public=None):
    return {"folder": folder, "dir": "src/" + folder, "sources": [], "links": list(links),
            "public": list(links if public is None else public)}


# low <- mid <- top; mid links `hidden` privately; `outer/inner` is a library inside `outer`;
# test_low is a test of low.
TARGETS = {
    "low": library("low"),
    "hidden": library("hidden"),
    "mid": library("mid", links=["low", "hidden", "spdlog::spdlog"], public=["low", "$<LINK_ONLY:hidden>"]),
    "top": library("top", links=["mid"]),
    "outer": library("outer"),
    "inner": library("outer/inner"),
    "test_low": {"folder": "", "dir": "tests/low", "sources": ["tests/low/LowTest.cpp"], "links": ["low"],
                 "public": []},
}
HEADERS = ["src/low/Low.h", "src/mid/Mid.h", "src/top/Top.h", "src/hidden/Hidden.h", "src/outer/Out.h",
           "src/outer/inner/In.h", "tests/low/Fixture.h"]


class Tree:
    """A temporary source tree holding the headers above and the files a case adds."""

    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory()
        for path in HEADERS:
            self.write(path, "#pragma once\n")
        for path, text in files.items():
            self.write(path, text)
        self.layers = check_layers.Layers({"root": self.dir.name, "targets": TARGETS})

    def write(self, path, text):
        full = os.path.join(self.dir.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.dir.cleanup()


class CheckOnItsOwnTree(unittest.TestCase):
    def test_each_include_is_judged_by_the_links_of_its_files_target(self):
        # (file, its text, the problem expected, or None when the include is allowed)
        cases = [
            ("src/low/Low.cpp", '#include "low/Low.h"\n', None),
            ("src/mid/Mid.cpp", '#include "low/Low.h"\n#include "hidden/Hidden.h"\n', None),
            ("src/top/Top.cpp", '#include "low/Low.h"\n', None),  # through mid's public link
            ("src/top/Top.cpp", '#include <vector>\n#include "stb/stb_image.h"\n', None),
            ("src/top/Local.cpp", '#include "Top.h"\n', None),
            ("tests/low/LowTest.cpp", '#include "Fixture.h"\n#include "low/Low.h"\n', None),
            ("src/low/Up.cpp", '// up\n#include "mid/Mid.h"\n',
             "src/low/Up.cpp:2 includes mid/Mid.h, but target low does not link mid"),
            ("src/low/Up.h", '#  include <top/Top.h>\n',
             "src/low/Up.h:1 includes top/Top.h, but target low does not link top"),
            ("src/low/Climb.cpp", '#include "../top/Top.h"\n',
             "src/low/Climb.cpp:1 includes ../top/Top.h, but target low does not link top"),
            ("src/top/Sneaky.cpp", '#include "hidden/Hidden.h"\n',
             "src/top/Sneaky.cpp:1 includes hidden/Hidden.h, but target top does not link hidden"),
            ("src/low/Gone.cpp", '#include "top/Missing.h"\n',
             "src/low/Gone.cpp:1 includes top/Missing.h, but target low does not link top"),
            ("src/outer/inner/In.cpp", '#include "outer/Out.h"\n',
             "src/outer/inner/In.cpp:1 includes outer/Out.h, but target inner does not link outer"),
            ("src/outer/Out.cpp", '#include "outer/inner/In.h"\n',
             "src/outer/Out.cpp:1 includes outer/inner/In.h, but target outer does not link inner"),
            ("tests/low/Fixture.h", '#include "mid/Mid.h"\n',
             "tests/low/Fixture.h:1 includes mid/Mid.h, but target test_low does not link mid"),
            ("src/stray/Stray.h", '#include "low/Low.h"\n',
             "src/stray/Stray.h: belongs to no library, so nothing checks its includes"),
            ("src/low/Odd.cpp", '#include "stray/Stray.h"\n',
             "src/low/Odd.cpp:1 includes stray/Stray.h, which belongs to no library"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text), Tree({path: text, "src/stray/Stray.h": ""}) as tree:
                problems = tree.layers.check_text(path, text)
                self.assertEqual(problems, [expected] if expected else [])

    def test_the_command_fails_on_a_tree_with_a_bad_include_and_passes_without_it(self):
        for files, code in [({"src/top/Top.cpp": '#include "low/Low.h"\n'}, 0),
                            ({"src/low/Low.cpp": '#include "top/Top.h"\n'}, 1)]:
            with self.subTest(files=files), Tree(files) as tree:
                map_file = os.path.join(tree.dir.name, "layers.json")
                with open(map_file, "w") as f:
                    json.dump({"root": tree.dir.name, "targets": TARGETS}, f)
                out, err = io.StringIO(), io.StringIO()
                with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                    self.assertEqual(check_layers.main(["check_layers.py", map_file]), code)
                if code:
                    self.assertIn("src/low/Low.cpp:1 includes top/Top.h, but target low does not link top",
                                  err.getvalue())

    def test_an_unreadable_map_is_one_clear_line(self):
        with tempfile.TemporaryDirectory() as d:
            broken = os.path.join(d, "layers.json")
            with open(broken, "w") as f:
                f.write("{ not json")
            for path in [broken, os.path.join(d, "missing.json")]:
                with self.subTest(path=path):
                    err = io.StringIO()
                    with contextlib.redirect_stderr(err):
                        self.assertEqual(check_layers.main(["check_layers.py", path]), 2)
                    self.assertEqual(err.getvalue().count("\n"), 1)
                    self.assertIn("cannot read the map of targets", err.getvalue())


@unittest.skipUnless(REAL_MAP, "needs the build's layers.json")
class CheckOnTheGamesMap(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(REAL_MAP) as f:
            cls.layers = check_layers.Layers(json.load(f))

    def test_platform_code_cannot_include_the_game(self):
        problems = self.layers.check_text("src/platform/vehicle/VehicleController.cpp",
                                          '#include "platform/physics/Rigidbody.h"\n'
                                          '#include "ride/KQ_GamePlayHandler.h"\n'
                                          '#include "core/PrefKeys.h"\n')
        self.assertEqual(problems, [
            "src/platform/vehicle/VehicleController.cpp:2 includes ride/KQ_GamePlayHandler.h, "
            "but target platform_vehicle does not link ride",
            "src/platform/vehicle/VehicleController.cpp:3 includes core/PrefKeys.h, "
            "but target platform_vehicle does not link core",
        ])

    def test_the_game_sees_the_platform_through_its_links(self):
        self.assertEqual(self.layers.check_text("src/content/scenes/RideScene.cpp",
                                                '#include "platform/log/Log.h"\n#include "ride/Biker.h"\n'), [])
        self.assertIn("platform_log", self.layers.reach("content"))
        self.assertNotIn("content", self.layers.reach("ride"))


if __name__ == "__main__":
    unittest.main()
