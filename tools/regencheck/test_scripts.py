#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""How the generator scripts end: their scratch folders go however they end,
artgen gets a runtime folder of its own, and a wrong option writes nothing.

The generators here are stand-ins that note what they were given and wait, so
that a script can be stopped while one runs; tst_regenerated runs the real
ones."""
import os
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MAKE_ART = os.path.join(ROOT, "tools", "artgen", "make-art.sh")
MAKE_SOUNDS = os.path.join(ROOT, "tools", "sfxgen", "make-sounds.sh")
# How long a stand-in generator runs: long enough to be stopped while it does.
GENERATOR_SECONDS = 1.0
# Generous, for a busy machine.
SCRIPT_TIMEOUT = 30.0

# A stand-in generator: notes its runtime folder and that it started, then waits.
STAND_IN = """#!/bin/sh
printf '%s' "${XDG_RUNTIME_DIR:-}" >"$NOTES/runtime"
touch "$NOTES/started"
sleep SECONDS
"""

# (script, the variable naming its generator)
SCRIPTS = [(MAKE_ART, "ARTGEN"), (MAKE_SOUNDS, "SFXGEN")]
# (how the script is stopped, signal, to its whole process group as a
# terminal does, or to the script alone as kill does, the exit status)
ENDINGS = [
    ("Ctrl+C", signal.SIGINT, True, 130),
    ("SIGTERM to the group", signal.SIGTERM, True, 143),
    ("SIGTERM to the script", signal.SIGTERM, False, 143),
    ("SIGHUP to the script", signal.SIGHUP, False, 129),
]


class Scratch:
    """A temporary folder for the script, a folder for its output and one for
    the stand-in's notes, all in a folder of the test's own."""

    def __init__(self, test):
        self.test = test
        folder = tempfile.TemporaryDirectory()
        test.addCleanup(folder.cleanup)
        self.tmp, self.out, self.notes = (os.path.join(folder.name, name) for name in ("tmp", "out", "notes"))
        for path in (self.tmp, self.out, self.notes):
            os.mkdir(path)
        self.generator = os.path.join(folder.name, "generator")
        with open(self.generator, "w", encoding="utf-8") as script:
            script.write(STAND_IN.replace("SECONDS", str(GENERATOR_SECONDS)))
        os.chmod(self.generator, 0o755)

    def environment(self, variable):
        environment = dict(os.environ, TMPDIR=self.tmp, NOTES=self.notes)
        environment[variable] = self.generator
        environment.pop("XDG_RUNTIME_DIR", None)
        return environment

    def start(self, script, variable, *arguments):
        process = subprocess.Popen(["sh", script, *arguments, self.out], env=self.environment(variable),
                                   start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.test.addCleanup(process.stderr.close)
        return process

    def wait_until_started(self, process):
        deadline = time.monotonic() + SCRIPT_TIMEOUT
        while not os.path.exists(os.path.join(self.notes, "started")):
            if process.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("the generator never started: " + process.stderr.read().decode())
            time.sleep(0.02)

    def left_in_tmp(self):
        return sorted(os.listdir(self.tmp))

    def runtime_folder(self):
        with open(os.path.join(self.notes, "runtime"), encoding="utf-8") as notes:
            return notes.read()


class ScriptEndings(unittest.TestCase):
    def test_stopped_while_the_generator_runs(self):
        for script, variable in SCRIPTS:
            for how, sent, to_group, status in ENDINGS:
                with self.subTest(script=os.path.basename(script), stopped_by=how):
                    scratch = Scratch(self)
                    process = scratch.start(script, variable)
                    scratch.wait_until_started(process)
                    if to_group:
                        os.killpg(process.pid, sent)
                    else:
                        process.send_signal(sent)
                    self.assertEqual(process.wait(SCRIPT_TIMEOUT), status)
                    self.assertEqual(scratch.left_in_tmp(), [])

    def test_artgen_runs_with_a_private_runtime_folder(self):
        scratch = Scratch(self)
        process = scratch.start(MAKE_ART, "ARTGEN")
        scratch.wait_until_started(process)
        runtime = scratch.runtime_folder()
        self.assertEqual(os.path.dirname(runtime), scratch.tmp)
        # Qt takes no runtime folder that others may read.
        self.assertEqual(stat.S_IMODE(os.stat(runtime).st_mode), 0o700)
        self.assertEqual(process.wait(SCRIPT_TIMEOUT), 0, process.stderr.read().decode())
        self.assertEqual(scratch.left_in_tmp(), [])

    def test_an_unknown_option_writes_nothing(self):
        scratch = Scratch(self)
        process = scratch.start(MAKE_SOUNDS, "SFXGEN", "--music-only")
        self.assertEqual(process.wait(SCRIPT_TIMEOUT), 2)
        self.assertIn("usage:", process.stderr.read().decode())
        self.assertFalse(os.path.exists(os.path.join(scratch.notes, "started")))
        self.assertEqual(os.listdir(scratch.out), [])


if __name__ == "__main__":
    unittest.main()
