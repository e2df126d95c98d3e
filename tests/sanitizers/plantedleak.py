# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program with a planted leak, run with the sanitizer run's options and
suppressions on each platform the tests use: LeakSanitizer must name the planted
leak at exit, and must have used the suppression meant for that platform's own
leak, which shows that the suppressions were read and do not hide the game's.

Usage: plantedleak.py PROGRAM"""

import os
import sys
import unittest

from harness.artefacts import Artefacts
from harness.private_session import Session

PROGRAM = None
PLANTED_FUNCTION = "leakOneFrame"
EXIT_SECONDS = 60.0


def leak_reports(output):
    """The 'Direct leak' reports of LeakSanitizer's output, each with its stack, as text."""
    reports, current = [], None
    for line in output.splitlines():
        if line.startswith("Direct leak of"):
            current = [line]
            reports.append(current)
        elif current is not None and line.strip().startswith("#"):
            current.append(line)
        else:
            current = None
    return ["\n".join(report) for report in reports]


def suppressions_used(output):
    """The templates of the suppressions LeakSanitizer lists as used."""
    _, found, rest = output.partition("Suppressions used:")
    if not found:
        return set()
    table = rest.split("-----", 1)[0].splitlines()
    return {fields[-1] for fields in (line.split() for line in table) if len(fields) == 3 and fields[0].isdigit()}


class PlantedLeakTest(unittest.TestCase):
    def run_planted(self, name, display, env):
        # The sanitizer run keeps the list of suppressions used out of every
        # game's output; this check reads it.
        env = dict(env, LSAN_OPTIONS=os.environ.get("LSAN_OPTIONS", "") + ":print_suppressions=1")
        artefacts = Artefacts.for_test("planted-leak-" + name)
        with Session(artefacts.folder_for("desktop"), display=display, window_manager=False, audio=False) as session:
            program = session.start_program([PROGRAM], name, env=env)
            code, _ = program.wait_for_exit(EXIT_SECONDS)
        return code, program.output()

    def check_reported(self, name, display, env, platform_suppressions):
        code, output = self.run_planted(name, display, env)
        self.assertNotEqual(code, 0, "the planted leak went unreported; the program said:\n" + output[-3000:])
        planted = [report for report in leak_reports(output) if PLANTED_FUNCTION in report]
        self.assertTrue(planted, "no leak report names %s; the program said:\n%s" % (PLANTED_FUNCTION, output[-3000:]))
        self.assertTrue(set(platform_suppressions) & suppressions_used(output),
                        "none of the platform's own leaks (%s) was suppressed; the program said:\n%s"
                        % (", ".join(platform_suppressions), output[-3000:]))

    def test_reported_under_the_offscreen_platform(self):
        self.check_reported("offscreen", None, {"QT_QPA_PLATFORM": "offscreen"}, ["libqoffscreen.so"])

    def test_reported_on_a_real_x_screen(self):
        # Which system library leaks at an X exit depends on the release: libdbus
        # on Debian 12, Mesa's GLX library on Debian 13.
        self.check_reported("x", "x", {}, ["libdbus-1.so.3", "libGLX_mesa.so.0"])


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
