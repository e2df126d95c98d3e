# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The harness's own promises: a program is always ended, and no two runs share an X display."""

import os
import signal
import subprocess
import unittest
from itertools import chain

from harness import displays
from harness.artefacts import Artefacts
from harness.process import Program, spawn, stop, wait_until
from harness.session import Session
from harness.xdesktop import Desktop

READY = "ready"
IGNORES_TERM = ["sh", "-c", "trap '' TERM; echo %s; while :; do sleep 0.1; done" % READY]
HONOURS_TERM = ["sleep", "100"]
SERVER_START_SECONDS = 10.0


def answers(display):
    return subprocess.run(["xdpyinfo", "-display", display], capture_output=True).returncode == 0


class StopPolicyTest(unittest.TestCase):
    def setUp(self):
        self.artefacts = Artefacts.for_test("harness-stop-" + self._testMethodName)

    def test_a_program_that_ignores_sigterm_is_killed(self):
        program = Program(IGNORES_TERM, dict(os.environ), self.artefacts.path("ignores.log"))
        wait_until(lambda: READY in program.output(), SERVER_START_SECONDS, "the shell to ignore SIGTERM")
        self.assertEqual(program.stop(), -signal.SIGKILL)
        self.assertFalse(program.running())

    def test_a_program_that_honours_sigterm_ends_by_it(self):
        program = Program(HONOURS_TERM, dict(os.environ), self.artefacts.path("honours.log"))
        self.assertEqual(program.stop(), -signal.SIGTERM)


class DisplayLeaseTest(unittest.TestCase):
    def setUp(self):
        self.artefacts = Artefacts.for_test("harness-displays-" + self._testMethodName)

    def _session(self, name):
        session = Session(self.artefacts.folder_for(name), window_manager=False, audio=False)
        self.addCleanup(session.stop)
        return session.start()

    def test_sessions_at_once_get_displays_of_their_own(self):
        first, second = self._session("first"), self._session("second")
        self.assertNotEqual(first.desktop.display, second.desktop.display)
        for session in (first, second):
            number = session.desktop.lease.number
            self.assertIn(number, displays.DISPLAY_NUMBERS)
            self.assertTrue(answers(session.desktop.display), session.desktop.display)
            self.assertIsNone(displays.try_lease(number), "display :%d leased twice" % number)

    def test_a_display_run_outside_the_harness_is_passed_over(self):
        # An X server that leases nothing, started on a number this test holds, so that
        # no other run starts a server there at the same moment.
        held = next(displays.leases())
        foreign = spawn(["Xvfb", held.name, "-nolisten", "tcp"], dict(os.environ),
                        self.artefacts.path("foreign-xvfb.log"))
        self.addCleanup(stop, foreign)
        wait_until(lambda: answers(held.name), SERVER_START_SECONDS, "the foreign X server")
        desktop = Desktop(self.artefacts.folder_for("beside-foreign"), dict(os.environ), window_manager=False)
        self.addCleanup(desktop.stop)
        desktop.start(chain([held], displays.leases()))
        self.assertNotEqual(desktop.lease.number, held.number)
        self.assertTrue(answers(desktop.display))
        self.assertIsNone(foreign.poll(), "the foreign X server did not survive")


if __name__ == "__main__":
    unittest.main(verbosity=2)
