#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The scripts' two choices: which Qt the game builds with (scripts/qt-major) and how
many jobs the builds and test runs take (scripts/jobs), each made in one place.

apt's answer about Phonon for Qt 6 comes from a stand-in apt-cache first on the PATH,
so that both kinds of release are tried on any machine."""
import os
import stat
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
QT_MAJOR = os.path.join(ROOT, "scripts", "qt-major")
JOBS = os.path.join(ROOT, "scripts", "jobs")
QT6_PHONON = "libphonon4qt6-dev"
# Generous, for a busy machine.
SCRIPT_TIMEOUT = 30.0

# A stand-in apt-cache that knows exactly the packages named in $KNOWN_PACKAGES.
APT_CACHE = """#!/bin/sh
for package in $KNOWN_PACKAGES; do
    for asked in "$@"; do
        [ "$asked" = "$package" ] && exit 0
    done
done
exit 100
"""


def run(script, env):
    return subprocess.run(["bash", script], env=env, capture_output=True, text=True, timeout=SCRIPT_TIMEOUT)


class QtMajorTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        apt_cache = os.path.join(self.folder.name, "apt-cache")
        with open(apt_cache, "w") as stand_in:
            stand_in.write(APT_CACHE)
        os.chmod(apt_cache, stat.S_IRWXU)

    def choose(self, release_has_qt6_phonon, asked):
        env = {key: value for key, value in os.environ.items() if key != "AEROLUME_QT_MAJOR"}
        env["PATH"] = self.folder.name + os.pathsep + env.get("PATH", "")
        env["KNOWN_PACKAGES"] = QT6_PHONON if release_has_qt6_phonon else "qtbase5-dev"
        if asked is not None:
            env["AEROLUME_QT_MAJOR"] = asked
        return run(QT_MAJOR, env)

    def test_each_release_and_request(self):
        # (release has Phonon for Qt 6, AEROLUME_QT_MAJOR, printed)
        for has_phonon, asked, printed in [(True, None, "6"), (False, None, "5"), (True, "5", "5"),
                                           (False, "5", "5"), (True, "6", "6")]:
            with self.subTest(has_phonon=has_phonon, asked=asked):
                done = self.choose(has_phonon, asked)
                self.assertEqual((done.returncode, done.stdout, done.stderr), (0, printed + "\n", ""))

    def test_qt6_without_its_phonon_is_refused_in_one_line(self):
        done = self.choose(False, "6")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, "")
        self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
        self.assertIn(QT6_PHONON, done.stderr)

    def test_another_version_is_refused(self):
        for asked in ("4", "7", "six"):
            with self.subTest(asked=asked):
                done = self.choose(True, asked)
                self.assertEqual((done.returncode, done.stdout), (1, ""))
                self.assertIn(asked, done.stderr)


class JobsTest(unittest.TestCase):
    def jobs(self, asked):
        env = {key: value for key, value in os.environ.items() if key != "AEROLUME_JOBS"}
        if asked is not None:
            env["AEROLUME_JOBS"] = asked
        return run(JOBS, env)

    def test_every_usable_core_unless_told(self):
        env = {key: value for key, value in os.environ.items() if key != "AEROLUME_JOBS"}
        cores = subprocess.run(["nproc"], env=env, capture_output=True, text=True, check=True).stdout
        done = self.jobs(None)
        self.assertEqual((done.returncode, done.stdout), (0, cores))

    def test_a_number_given_is_taken(self):
        for asked in ("1", "3", "16"):
            with self.subTest(asked=asked):
                self.assertEqual(self.jobs(asked).stdout, asked + "\n")

    def test_anything_else_is_refused(self):
        for asked in ("0", "-2", "two", "3 4"):
            with self.subTest(asked=asked):
                done = self.jobs(asked)
                self.assertEqual((done.returncode, done.stdout), (1, ""))


if __name__ == "__main__":
    unittest.main(verbosity=2)
