# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The harness's own promises: a program is always ended, a game that does not end cleanly
when its window is closed fails its test, and no two runs share an X display."""

import os
import signal
import subprocess
import unittest
from itertools import chain

from harness import displays
from harness.artefacts import Artefacts
from harness.game import GameSession, built_game
from harness.process import Program, spawn, stop, wait_until
from harness.private_session import Session
from harness.xdesktop import Desktop

READY = "ready"
IGNORES_TERM = ["sh", "-c", "trap '' TERM; echo %s; while :; do sleep 0.1; done" % READY]
HONOURS_TERM = ["sleep", "100"]
SERVER_START_SECONDS = 10.0
# A game that ends cleanly does so well within this after its window is closed.
CLOSED_GAME_EXIT_SECONDS = 5.0
LEAK_REPORT = "==1==ERROR: LeakSanitizer: detected memory leaks"
LEAK_CHECK_BROKE = "==1==LeakSanitizer has encountered a fatal error."


def around_game(shell):
    """A command that runs a shell script around the built game, which the script calls "$0"."""
    return ["sh", "-c", shell, built_game()]


# (case, command, whether the game is frozen before the close, what the failure says)
UNCLEAN_ENDINGS = (
    ("frozen, so deaf to the close", None, True, "the harness stopped it"),
    ("a sanitizer report", around_game('echo "%s" >&2; exec "$0"' % LEAK_REPORT), False,
     "a sanitizer reported a fault"),
    ("a status other than 0", around_game('"$0"; exit 3'), False, "status 3"),
    ("a leak report, then a broken leak check",
     around_game('"$0"; echo "%s" >&2; echo "%s" >&2; exit 1' % (LEAK_REPORT, LEAK_CHECK_BROKE)), False,
     "a sanitizer reported a fault"),
)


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


class GameEndingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.artefacts = Artefacts.for_test("harness-game-endings")

    def test_a_closed_game_ends_by_itself(self):
        with GameSession(self.artefacts, "clean", exit_seconds=CLOSED_GAME_EXIT_SECONDS) as game:
            seconds = game.finish(CLOSED_GAME_EXIT_SECONDS)
        print("the game ended %.2f s after its window was closed" % seconds)
        self.assertEqual(game.program.returncode, 0)

    def test_a_broken_leak_check_alone_is_said_not_failed(self):
        command = around_game('"$0"; echo "%s" >&2; exit 1' % LEAK_CHECK_BROKE)
        with GameSession(self.artefacts, "leak-check-broke", command=command,
                         exit_seconds=CLOSED_GAME_EXIT_SECONDS) as game:
            pass
        self.assertEqual(game.program.returncode, 1)
        self.assertTrue(game.program.leak_check_broke())

    def test_an_unclean_end_fails_the_block(self):
        for case, command, frozen, said in UNCLEAN_ENDINGS:
            with self.subTest(case):
                with self.assertRaises(AssertionError) as failure:
                    with GameSession(self.artefacts, case.replace(" ", "-"), command=command,
                                     exit_seconds=CLOSED_GAME_EXIT_SECONDS) as game:
                        if frozen:
                            os.kill(game.program.pid, signal.SIGSTOP)
                print("%s: %s" % (case, str(failure.exception).splitlines()[0]))
                self.assertIn(said, str(failure.exception))
                self.assertFalse(game.program.running())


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
