#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What drawcheck reports, on small pieces of generator code."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawcheck  # noqa: E402

# (what the code shows, the code, the lines reported)
CASES = [
    ("two draws as a call's arguments",
     "QRandomGenerator rng(1);\nsoftGlow(p, at, uniform(rng, 1, 2), uniform(rng, 3, 4), c);\n", [2]),
    ("two draws in a point's constructor",
     "QRandomGenerator rng(1);\nconst QPointF at(uniform(rng, 0, 9), uniform(rng, 0, 9));\n", [2]),
    ("a statement over several lines is named by its first",
     "QRandomGenerator rng(1);\npaintCloud(p, base,\n    uniform(rng, 1, 2),\n    rng.generate());\n", [2]),
    ("two draws as the operands of one operator",
     "Rng rng(7);\nreturn offset + (rng.chance(0.5) ? 1 : -1) * rng.range(1, 2);\n", [2]),
    ("a draw in each branch of a choice", "Rng rng(7);\nconst int m = up ? rng.range(0, 1) : rng.range(2, 3);\n", [2]),
    ("two draws in a braced list", "Rng rng(7);\nm.push_back({ rng.uniform(), rng.uniform() });\n", [2]),
    ("two generators in one statement", "Rng a(1);\nRng b(2);\nconst double x = a.uniform() - b.uniform();\n", [3]),
    ("a draw and the generator handed on", "QRandomGenerator rng(1);\nf(g(uniform(rng, 0, 1), rng));\n", [2]),
    ("two draws in an if's condition", "Rng rng(7);\nif (rng.chance(0.5) && rng.chance(0.5))\n    go();\n", [2]),
    ("each draw a statement of its own",
     "QRandomGenerator rng(1);\nconst qreal y = uniform(rng, 0, 9);\nconst qreal x = uniform(rng, 0, 9);\n", []),
    ("a draw in an if's condition and one in its body",
     "Rng rng(7);\nif (rng.chance(0.4))\n    addPassingNote(m, rng, style);\n", []),
    ("a draw in a while's condition and one in its body", "Rng rng(7);\nwhile (rng.chance(0.4))\n    f(rng);\n", []),
    ("a generator taken by reference and used once per statement",
     "void f(Rng &rng, int n)\n{\n    const int a = rng.range(0, n);\n    g(a, rng);\n}\n", []),
    ("the generator's name in a comment and a string",
     "Rng rng(7);\n// rng twice: rng\nlog(\"rng rng\", rng.uniform());\n", []),
    ("names that only contain a generator's", "Rng rng(7);\nconst int rngs = rng.range(0, 1) + rngsOther;\n", []),
    ("no generator at all", "const int x = f(a(), b());\n", []),
]


class DrawCheckTest(unittest.TestCase):
    def test_reported_lines(self):
        for what, code, lines in CASES:
            with self.subTest(what):
                self.assertEqual(drawcheck.double_draws(code), lines)


if __name__ == "__main__":
    unittest.main()
