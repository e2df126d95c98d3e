# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The harness's own promises: a program is always ended, a game that does not end cleanly
when its window is closed fails its test, and no two runs share an X display."""

import os
import select
import signal
import subprocess
import threading
import unittest
from concurrent.futures import ThreadPoolExecutor
from unittest import mock

import numpy

from harness import audio, xdesktop
from harness.artefacts import Artefacts
from harness.game import GameSession, built_game
from harness.process import Program, TestEnvironmentError, spawn, stop, wait_until
from harness.xdesktop import Desktop

READY = "ready"
IGNORES_TERM = ["sh", "-c", "trap '' TERM; echo %s; while :; do sleep 0.1; done" % READY]
HONOURS_TERM = ["sleep", "100"]
SERVER_START_SECONDS = 10.0
# A game that ends cleanly does so well within this after its window is closed.
CLOSED_GAME_EXIT_SECONDS = 5.0
LEAK_REPORT = "==1==ERROR: LeakSanitizer: detected memory leaks"
LEAK_CHECK_BROKE = "==1==LeakSanitizer has encountered a fatal error."
# More X servers at once than the suite runs tests at once.
DESKTOPS_AT_ONCE = 10
# A stand-in server that never answers is given up on after this long.
FAKE_SERVER_START_SECONDS = 1.0
# (case, what a stand-in for Xvfb does, what the failure says)
BROKEN_SERVERS = (
    ("exits at once", "exit 3", "gave up with status 3"),
    ("never names a display", "exec sleep 30", "did not start within"),
)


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


# Holds MEGABYTES of touched memory and /dev/zero open, says so, then keeps its main
# thread busy.
BUSY_PROGRAM = ["/usr/bin/python3", "-c", "import sys; held = bytearray(%d << 20); zero = open('/dev/zero'); "
                "print('%s', flush=True)\nwhile True: pass"]
HELD_MEGABYTES = 64
CPU_SAMPLE_SECONDS = 1.0
# A spinning thread gets at least this share of a core even on a machine busy with other tests.
LEAST_BUSY_PERCENT = 10.0
# Above the largest process or thread id Linux hands out.
NO_SUCH_THREAD = 1 << 22


class ProgramFactsTest(unittest.TestCase):
    def test_what_is_read_about_a_running_program(self):
        artefacts = Artefacts.for_test("harness-program-facts")
        folder = artefacts.folder_for("cwd")
        args = BUSY_PROGRAM[:-1] + [BUSY_PROGRAM[-1] % (HELD_MEGABYTES, READY)]
        program = Program(args, dict(os.environ), artefacts.path("busy.log"), cwd=folder)
        self.addCleanup(program.stop)
        wait_until(lambda: READY in program.output(), SERVER_START_SECONDS, "the busy program to start")
        whole, main = program.cpu_share(CPU_SAMPLE_SECONDS)
        memory = program.memory_kib()
        print("busy program: %.0f %% of a core, main thread %.0f %%, %s" % (whole, main, memory))
        self.assertGreater(main, LEAST_BUSY_PERCENT)
        self.assertGreaterEqual(whole, main)
        self.assertGreaterEqual(memory["VmRSS"], HELD_MEGABYTES * 1024)
        self.assertGreaterEqual(memory["VmHWM"], memory["VmRSS"])
        self.assertEqual(program.uid(), os.getuid())
        self.assertEqual(program.executable(), os.path.realpath(args[0]))
        self.assertEqual(program.working_dir(), os.path.realpath(folder))
        self.assertIn("/dev/zero", program.open_files())
        self.assertIn("libc.so.6", program.loaded_libraries())
        with self.assertRaises(KeyError):
            program.cpu_seconds(thread=NO_SUCH_THREAD)


def recorded(left, right=None):
    """Raw recorded sound (the recording's own format) with these samples in its channels."""
    right = left if right is None else right
    return numpy.column_stack([left, right]).astype(audio.SAMPLE_TYPE).tobytes()


SECOND = numpy.arange(audio.SAMPLE_RATE) / audio.SAMPLE_RATE
HALF_SCALE_SINE = numpy.round(audio.FULL_SCALE / 2 * numpy.sin(2 * numpy.pi * 440 * SECOND))
# (case, recorded sound, its RMS and peak in dB as sox's stats give them)
LEVEL_CASES = (
    ("digital silence", recorded(numpy.zeros(audio.SAMPLE_RATE)), audio.SILENCE_DB, audio.SILENCE_DB),
    ("a sine at half scale", recorded(HALF_SCALE_SINE), -9.03, -6.02),
    ("a full-scale square", recorded(numpy.where(SECOND < 0.5, audio.FULL_SCALE - 1, -audio.FULL_SCALE)), 0.0, 0.0),
    ("one loud channel", recorded(HALF_SCALE_SINE, numpy.zeros(audio.SAMPLE_RATE)), -12.04, -6.02),
)
LEVEL_PLACES = 2
# (case, one series, another, their correlation)
CORRELATION_CASES = (
    ("a series and its louder copy", [1, 3, 2, 5], [10, 30, 20, 50], 1.0),
    ("a series and its mirror", [1, 3, 2, 5], [-1, -3, -2, -5], -1.0),
    ("a flat series follows nothing", [1, 3, 2, 5], [4, 4, 4, 4], 0.0),
)


class AudioReadersTest(unittest.TestCase):
    def test_levels_of_known_sounds(self):
        for case, data, rms, peak in LEVEL_CASES:
            with self.subTest(case):
                measured = audio.levels(data, 0.0, 1.0)
                self.assertAlmostEqual(measured["rms"], rms, LEVEL_PLACES)
                self.assertAlmostEqual(measured["peak"], peak, LEVEL_PLACES)

    def test_levels_of_a_stretch_only(self):
        data = recorded(numpy.concatenate([numpy.zeros(audio.SAMPLE_RATE), HALF_SCALE_SINE]))
        self.assertEqual(audio.levels(data, 0.0, 1.0)["peak"], audio.SILENCE_DB)
        self.assertAlmostEqual(audio.levels(data, 1.0, 1.0)["peak"], -6.02, LEVEL_PLACES)

    def test_correlation(self):
        for case, a, b, expected in CORRELATION_CASES:
            with self.subTest(case):
                self.assertAlmostEqual(audio.correlation(a, b), expected)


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


class DisplayTest(unittest.TestCase):
    def setUp(self):
        self.artefacts = Artefacts.for_test("harness-displays-" + self._testMethodName)

    def _desktop(self, name, env=None):
        desktop = Desktop(self.artefacts.folder_for(name), dict(os.environ) if env is None else env,
                          window_manager=False)
        self.addCleanup(desktop.stop)
        return desktop

    def test_desktops_started_at_once_get_displays_of_their_own(self):
        desktops = [self._desktop("at-once-%d" % number) for number in range(DESKTOPS_AT_ONCE)]
        all_started = threading.Barrier(DESKTOPS_AT_ONCE, timeout=SERVER_START_SECONDS)

        # A server dies with the thread that started it (the harness's death signal
        # follows the thread), so each thread looks at its own once all are up.
        def start_and_look(desktop):
            desktop.start()
            all_started.wait()
            return desktop.display, answers(desktop.display)

        with ThreadPoolExecutor(DESKTOPS_AT_ONCE) as pool:
            seen = list(pool.map(start_and_look, desktops))
        print("displays started at once:", " ".join(name for name, _ in seen))
        self.assertEqual(len({name for name, _ in seen}), DESKTOPS_AT_ONCE, seen)
        self.assertEqual([name for name, answered in seen if not answered], [])

    def test_a_display_run_outside_the_harness_is_left_alone(self):
        ready_read, ready_write = os.pipe()
        foreign = spawn(["Xvfb", "-nolisten", "tcp", "-displayfd", str(ready_write)], dict(os.environ),
                        self.artefacts.path("foreign-xvfb.log"), pass_fds=(ready_write,))
        self.addCleanup(stop, foreign)
        os.close(ready_write)
        with os.fdopen(ready_read) as ready:
            self.assertTrue(select.select([ready], [], [], SERVER_START_SECONDS)[0], "no foreign X server")
            foreign_display = ":" + ready.readline().strip()
        desktop = self._desktop("beside-foreign").start()
        self.assertNotEqual(desktop.display, foreign_display)
        self.assertTrue(answers(desktop.display))
        desktop.stop()
        self.assertIsNone(foreign.poll(), "the foreign X server did not survive")
        self.assertTrue(answers(foreign_display), foreign_display)

    def test_a_server_that_does_not_come_up_is_said_and_ended(self):
        for case, script, said in BROKEN_SERVERS:
            with self.subTest(case):
                folder = self.artefacts.folder_for("fake-" + case.replace(" ", "-"))
                fake = os.path.join(folder, "Xvfb")
                with open(fake, "w") as program:
                    program.write("#!/bin/sh\n%s\n" % script)
                os.chmod(fake, 0o755)
                env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"])
                desktop = self._desktop("with-" + case.replace(" ", "-"), env)
                with mock.patch.object(xdesktop, "SERVER_START_SECONDS", FAKE_SERVER_START_SECONDS):
                    with self.assertRaises(TestEnvironmentError) as failure:
                        desktop.start()
                print("%s: %s" % (case, failure.exception))
                self.assertIn(said, str(failure.exception))
                self.assertIsNotNone(desktop.server.poll(), "the server was left running")
                self.assertIsNone(desktop.display)


if __name__ == "__main__":
    unittest.main(verbosity=2)
