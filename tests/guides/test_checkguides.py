# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The guide check finds each kind of stale name in a small made-up repository,
and passes the guide that names only what is there."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from checkguides import (ANY_MEMBER, Facts, Guide, harness_namespaces, label_problems, name_problems,  # noqa: E402
                         repository_files, without_comments)

FILES = {"src/app/main.cpp", "src/app/mainwindow.h", "tests/tst_window.cpp", "tests/gamefixture.cpp",
         "tests/gamefixture.h", "e2e/test_beam.py", "e2e/CMakeLists.txt", "harness/game.py", "harness/readers.py",
         "Sfx/Fire.wav", "res/Img/Game.png", "tools/CMakeLists.txt", "README.md"}
HARNESS = {"": {}, "game": {"Game": {"start_level", "scene", "window"}, "GameSession": {"finish"},
                            "LevelEnded": {ANY_MEMBER}, "tick_seconds": None},
           "readers": {"screen": None, "HUD_TEXT_MIN_PIXELS": None}}
# What each source file names outside its comments.
CODE_WORDS = {"src/game/tick.h": {"constexpr", "TickMilliseconds"}, "src/game/herocontrols.cpp": {"TickMilliseconds"},
              "src/game/screen.cpp": {"paint"}, "tools/artgen/screens.cpp": {"TickMilliseconds"},
              "tools/artgen/herocontrols.cpp": {"TickMilliseconds"},
              "tests/tst_window.cpp": {"TickMilliseconds"}}


def facts():
    return Facts(files=FILES | set(CODE_WORDS), tests={"tst_window", "e2e_beam", "format_cpp"},
                 targets={"aerolume", "aerolume_game", "tst_window"}, functions={"aerolume_add_test"},
                 variables={"BUILD_TESTING", "AEROLUME_HARDENING"}, labels={"unit", "e2e", "format", "sanitizers"},
                 printed_labels=["e2e", "format", "unit"], harness=HARNESS,
                 source_words={"AEROLUME_E2E_TESTS", "AEROLUME_GAME"}, code_words=CODE_WORDS)


FOLDER_TABLE = "| folder | files |\n| --- | --- |\n| `src/app` | %s |\n"
FACT_TABLE = ("| fact | home | its names in the code | read by | tests |\n| --- | --- | --- | --- | --- |\n"
              "| the tick | `src/game/tick.h` | %s | %s | `tst_window` |\n")
COMMAND = "```sh\n%s\n```\n"

# (case, guide text, what the one problem found must say; None: no problem)
CASES = (
    ("paths, globs, placeholders and folders that exist",
     "`src/app/main.cpp`, `tests/gamefixture.*`, `e2e/test_NAME.py`, `./Sfx/`, `harness/`, `bin/aerolume`", None),
    ("a file that is gone", "the fixture is `tests/fixture.cpp`", "tests/fixture.cpp"),
    ("a folder that is gone", "the sounds are in `Sounds/`... `Sfx/Music/`", "Sfx/Music/"),
    ("a glob that matches nothing", "`tests/tst_*.h`", "tests/tst_*.h"),
    ("a path among the words of a command span", "`bash scripts/test`, `e2e/CMakeLists.txt`", None),
    ("a missing path among the words of a command span", "run `python3 e2e/test_sound.py -v`",
     "e2e/test_sound.py"),
    ("tests, targets, functions and options that exist",
     "`tst_window`, `e2e_beam`, `aerolume_game`, `aerolume_add_test`, `-DAEROLUME_HARDENING=OFF`, `wait_until`",
     None),
    ("a test that is gone", "`e2e_sound` checks it", "e2e_sound"),
    ("a CMake function that is gone", "register it with `aerolume_add_harness_test`",
     "aerolume_add_harness_test"),
    ("a cache variable that is gone", "`-DAEROLUME_SOAK_SECONDS=300`", "AEROLUME_SOAK_SECONDS"),
    ("the project's variables that the sources name", "the list `AEROLUME_E2E_TESTS`, `AEROLUME_GAME=x`", None),
    ("a project variable no source names", "the list `AEROLUME_TESTS`", "AEROLUME_TESTS"),
    ("a project variable no source names, given a value", "`AEROLUME_PROGRAM=build/aerolume`", "AEROLUME_PROGRAM"),
    ("harness modules, classes and members that exist", "`harness.game`, `harness.game.GameSession`, "
     "`Game.start_level`, `Game.window`, `GameSession.finish`, `Other.thing`, `harness.game.Game.scene`, "
     "`harness.readers.screen`, `harness.game.tick_seconds()`, `harness.readers.HUD_TEXT_MIN_PIXELS`, "
     "`harness.game.LevelEnded.args`, `cls.game.start_level(N)`, `ManeMenu.png`, the picture `Game.png`", None),
    ("a harness module that is gone", "`harness.audio` for what was heard", "harness.audio"),
    ("a harness class that is gone", "`harness.game.Player`", "Player"),
    ("a harness function that is gone", "`harness.game.nosuch`", "nosuch in harness.game"),
    ("a harness reader that is gone", "the `harness.readers.nosuch_reader` reader", "nosuch_reader"),
    ("a harness method that is gone", "`Game.find_hero`", "find_hero"),
    ("a harness method that is gone, named in full", "`harness.game.Game.nosuch()`", "no member nosuch"),
    ("a member of a harness function", "`harness.game.tick_seconds.value`", "is no class"),
    ("a harness name among the words of a command span", "`python3 -c 'import harness.gone'`", "gone"),
    ("a command block's labels and tests that exist",
     COMMAND % "ctest -L unit\nctest -L 'e2e|sanitizers' -LE format -E '^e2e_beam$'", None),
    ("a command block's label that is gone", COMMAND % "ctest -L 'unit|soak'", "soak"),
    ("a command block's test that is gone", COMMAND % "ctest -R '^tst_sound$' -V", "tst_sound"),
    ("a command block's path that is gone", COMMAND % "tools/artgen/make-art.sh   # res/Img", "tools/artgen"),
    ("a file table naming every file", FOLDER_TABLE % "`main.cpp`, `mainwindow.h`", None),
    ("a file table leaving a file out", FOLDER_TABLE % "`main.cpp`", "leaves out mainwindow.h"),
    ("a file table naming a file that is gone", FOLDER_TABLE % "`main.cpp`, `mainwindow.h`, `menu.cpp`",
     "names menu.cpp"),
    ("a fact table whose readers name the fact", FACT_TABLE % ("`TickMilliseconds`", "`herocontrols.cpp`"), None),
    ("a fact table that lists a generator among the readers",
     FACT_TABLE % ("`TickMilliseconds`", "`src/game/herocontrols.cpp` (`holdKey`), `tools/artgen/screens.cpp`"),
     None),
    ("a fact's reader that does not name it", FACT_TABLE % ("`TickMilliseconds`", "`herocontrols.cpp`, `screen.cpp`"),
     "src/game/screen.cpp names none of `TickMilliseconds`"),
    ("a fact's reader in the game left out", FACT_TABLE % ("`TickMilliseconds`", "none"),
     "src/game/herocontrols.cpp names `TickMilliseconds` and is not among"),
    ("a fact's reader that is no file", FACT_TABLE % ("`TickMilliseconds`", "`herocontrols.cpp`, `ticks.cpp`"),
     "`ticks.cpp` is no file"),
    ("a fact's reader named by a name that two files have",
     FACT_TABLE % ("`TickMilliseconds`", "`herocontrols.cpp`, `CMakeLists.txt`"), "write its path"),
    ("a fact's home that does not name it", FACT_TABLE % ("`TickMillis`", "none"), "src/game/tick.h names none"),
    ("a fact without its names", FACT_TABLE % ("the tick", "`herocontrols.cpp`"), "gives none of the fact's names"),
    ("links to files, folders and headings that exist",
     "## Play it, now!\n[a](README.md), [b](tests/), [c](#play-it-now), [d](https://example.org/x)", None),
    ("a link to a file that is gone", "[guide](docs/GUIDE.md)", "docs/GUIDE.md"),
    ("a link to a heading that is gone", "## Play it\n[play](#how-to-play)", "how-to-play"),
)

README_LABELS = "## Tests\n\n```sh\n%s\n```\n\n## Next\n\n```sh\nctest -L valgrind\n```\n"
# (case, the README's label lines, whether they match the printed labels)
LABEL_CASES = (
    ("the printed labels in order", "ctest -L e2e    # a\nctest -L format  # b\nctest -L unit", True),
    ("a label left out", "ctest -L e2e\nctest -L unit", False),
    ("a label that is not printed", "ctest -L e2e\nctest -L format\nctest -L soak\nctest -L unit", False),
    ("out of order", "ctest -L unit\nctest -L e2e\nctest -L format", False),
)


class GuideCheckTest(unittest.TestCase):
    def test_each_stale_name_is_found(self):
        for case, text, said in CASES:
            with self.subTest(case):
                problems = name_problems([Guide("GUIDE.md", text)], facts())
                if said is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(said, problems[0])
                    self.assertTrue(problems[0].startswith("GUIDE.md: "), problems[0])

    def test_the_readme_lists_exactly_the_printed_labels(self):
        for case, lines, matches in LABEL_CASES:
            with self.subTest(case):
                problems = label_problems(Guide("README.md", README_LABELS % lines), facts())
                self.assertEqual(problems == [], matches, problems)

    def test_a_checkouts_files_are_its_work_trees_that_git_does_not_ignore(self):
        with tempfile.TemporaryDirectory() as source:
            def write(path, text=""):
                os.makedirs(os.path.join(source, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(source, path), "w") as written:
                    written.write(text)
            for path in ("src/app/main.cpp", "src/app/gone.cpp"):
                write(path)
            write(".gitignore", "/build*/\n")
            git = ["git", "-C", source, "-c", "user.name=guide check", "-c", "user.email=check@localhost"]
            subprocess.run(git + ["init", "-q"], check=True)
            subprocess.run(git + ["add", "-A"], check=True)
            subprocess.run(git + ["commit", "-q", "-m", "files"], check=True)
            os.remove(os.path.join(source, "src/app/gone.cpp"))
            write("src/game/new.cpp")
            write("build/CMakeCache.txt")
            self.assertEqual(repository_files(source), {".gitignore", "src/app/main.cpp", "src/game/new.cpp"})

    def test_harness_names_are_read_from_its_modules(self):
        modules = {
            "harness/__init__.py": '"""The harness."""\n',
            "harness/base.py": "class Base:\n    KIND = 1\n\n    def inherited(self):\n        self.seen = True\n",
            "harness/game.py": (
                "import os\nfrom .base import Base\nfrom .base import Base as Other\nfrom . import base\n\nLIMIT = 3\n"
                "try:\n    import numpy\nexcept ImportError:\n    FALLBACK = None\n\n\n"
                "def helper():\n    local = 1\n    return local\n\n\n"
                "class Game(Base):\n    SPEED = 2\n\n    def __init__(self):\n        self.window = None\n\n"
                "    @property\n    def scene(self):\n        return self.window\n\n\n"
                "class Ended(AssertionError):\n    pass\n"),
        }
        with tempfile.TemporaryDirectory() as source:
            for path, text in modules.items():
                os.makedirs(os.path.join(source, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(source, path), "w") as written:
                    written.write(text)
            found = harness_namespaces(source, set(modules))
        self.assertEqual(set(found), {"", "base", "game"})
        game = found["game"]
        self.assertEqual(set(game), {"os", "Base", "Other", "base", "LIMIT", "numpy", "FALLBACK", "helper", "Game",
                                     "Ended"})
        self.assertEqual(game["Game"], {"SPEED", "__init__", "window", "scene", "KIND", "inherited", "seen"})
        self.assertEqual(game["Other"], found["base"]["Base"])
        self.assertIsNone(game["helper"])
        self.assertIn(ANY_MEMBER, game["Ended"])
        self.assertIn(ANY_MEMBER, game["base"])
        self.assertIsNone(game["os"])

    def test_comments_name_nothing(self):
        cpp = 'int a; // B\n/* C\n D */ const char *e = "//f /*g*/"; char h = \'"\';\n'
        self.assertEqual(without_comments("src/x.cpp", cpp).split(), ["int", "a;", "const", "char", "*e", "=",
                                                                      '"//f', '/*g*/";', "char", "h", "=", "\'\"\';"])
        cmake = 'set(A "#b") # C\n# D\nmessage(${#E})\n'
        self.assertEqual(without_comments("CMakeLists.txt", cmake).split(), ["set(A", '"#b")', "message(${#E})"])

    def test_files_outside_a_git_checkout_leave_out_build_folders(self):
        with tempfile.TemporaryDirectory() as source:
            kept = {"src/app/main.cpp", "README.md", ".github/workflows/ci.yml", ".git-blame-ignore-revs"}
            for path in kept | {"build/CMakeCache.txt", "build-asan/x", ".git/HEAD"}:
                os.makedirs(os.path.join(source, os.path.dirname(path)), exist_ok=True)
                open(os.path.join(source, path), "w").close()
            self.assertEqual(repository_files(source), kept)


if __name__ == "__main__":
    unittest.main(verbosity=2)
