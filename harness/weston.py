# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A headless Weston compositor for a Wayland session, and screenshots of its output.

Weston offers no way to inject input, so Wayland runs only look; X is where the
game is played. A session with display="wayland" (harness.private_session.Session) starts
one and sets its clients up as native Wayland clients."""

import glob
import os
import subprocess

import numpy

from .geometry import WINDOW_SIZE
from .image import image_from_png
from .process import TestEnvironmentError, spawn, stop, wait_until

SOCKET_NAME = "wayland-aerolume"
OUTPUT_SIZE = (1280, 800)
# Only the pixman renderer can take screenshots on the headless back end; --debug
# lets weston-screenshooter use the compositor's screenshot interface.
COMPOSITOR_OPTIONS = ["--backend=headless-backend.so", "--use-pixman", "--debug", "--idle-time=0"]
START_SECONDS = 10.0
SCREENSHOT_SECONDS = 10.0
# Qt draws its own title bar on a compositor that offers none; without it the
# window's surface is exactly the window.
CLIENT_ENV = {"QT_QPA_PLATFORM": "wayland", "QT_WAYLAND_DISABLE_WINDOWDECORATION": "1"}


class Compositor:
    """weston on the session's runtime folder, with one output of OUTPUT_SIZE.
    client_env is what a program needs to show its windows on it."""

    def __init__(self, log_folder, runtime_folder, env):
        self.log_folder = log_folder
        self.runtime = runtime_folder
        self.env = dict(env)
        self.client_env = dict(CLIENT_ENV, WAYLAND_DISPLAY=SOCKET_NAME)
        self.process = None
        self.shots = os.path.join(log_folder, "weston-screenshots")

    def start(self):
        width, height = OUTPUT_SIZE
        self.process = spawn(["weston", "--socket=" + SOCKET_NAME, "--width=%d" % width, "--height=%d" % height]
                             + COMPOSITOR_OPTIONS, self.env, os.path.join(self.log_folder, "weston.log"))
        try:
            wait_until(self._listening, START_SECONDS, "weston to listen on " + SOCKET_NAME)
        except AssertionError as error:
            raise TestEnvironmentError("the compositor did not start (see weston.log): %s" % error)
        os.makedirs(self.shots, exist_ok=True)
        return self

    def _listening(self):
        if self.process.poll() is not None:
            raise TestEnvironmentError("weston exited with status %d (see weston.log)" % self.process.returncode)
        return os.path.exists(os.path.join(self.runtime, SOCKET_NAME))

    def running(self):
        return self.process is not None and self.process.poll() is None

    def screenshot(self):
        """The whole output as an Image, taken by weston-screenshooter."""
        before = set(glob.glob(os.path.join(self.shots, "*.png")))
        try:
            subprocess.run(["weston-screenshooter"], env=dict(self.env, **self.client_env), cwd=self.shots,
                           capture_output=True, check=True, timeout=SCREENSHOT_SECONDS)
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
            raise TestEnvironmentError("weston-screenshooter failed: %s" % error)
        taken = set(glob.glob(os.path.join(self.shots, "*.png"))) - before
        if len(taken) != 1:
            raise TestEnvironmentError("weston-screenshooter wrote %d pictures" % len(taken))
        return image_from_png(taken.pop())

    def stop(self):
        """Ends the compositor (and with it every client's connection); its exit status."""
        return stop(self.process)


def window_corner(shot):
    """The top-left corner of the game's window on the output: the first row holding a run
    of exactly one window's width in the window's own flat background colour, which the
    compositor's textured background never has, or None."""
    for y in range(shot.height):
        row = shot.pixels[y]
        # Where each run of one colour starts, and where the row ends.
        starts = numpy.concatenate(([0], numpy.flatnonzero((row[1:] != row[:-1]).any(axis=1)) + 1, [shot.width]))
        exact = numpy.flatnonzero(numpy.diff(starts) == WINDOW_SIZE[0])
        if exact.size:
            return int(starts[exact[0]]), y
    return None
