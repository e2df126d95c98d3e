#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window as the display server shows it, on the menu, in play and on the credits,
from two builds, under X (Xvfb, a screenshot of the window from the server) and under
Wayland (a headless Weston, the window cut from a screenshot of its output): every pixel
of the whole window must be the same in both builds.

    bench/windowshots.py BUILD_DIR BASELINE_BUILD_DIR [SCREENSHOT_DIR]"""

import os
import shutil
import sys
import tempfile
import time

import numpy

from benchsupport import PROJECT_ROOT, bench_session, usage
from harness.artefacts import Artefacts
from harness.game import Game
from harness.geometry import WINDOW_SIZE
from harness.process import wait_until
from harness.weston import window_corner

SCREENS = ("menu", "play", "credits")
# Wayland needs a compositor; without weston the shots are taken under X alone.
DISPLAYS = ("x", "wayland") if shutil.which("weston") else ("x",)
# Time for the window's first paint to reach the server after it has been found.
SETTLE_SECONDS = 1.0
WINDOW_SECONDS = 20.0
WINDOW_POLL_SECONDS = 0.5


def shows_command(build, screen):
    return [os.path.join(build, "bench", "aerolume_bench_windowshots"), screen]


def shoot_on_x(session, artefacts, build, name, screen):
    game = Game(session, artefacts, name, command=shows_command(build, screen), cwd=PROJECT_ROOT)
    game.start(wait_for_menu=False)
    time.sleep(SETTLE_SECONDS)
    image = game.shot("window")
    game.finish()
    return image


def shoot_on_wayland(session, artefacts, build, name, screen):
    program = session.start_program(shows_command(build, screen), name, cwd=PROJECT_ROOT)

    def window_shown():
        shot = session.compositor.screenshot()
        corner = window_corner(shot)
        return corner and shot.crop(*corner, *WINDOW_SIZE)

    wait_until(window_shown, WINDOW_SECONDS, "the window on the compositor's output", WINDOW_POLL_SECONDS)
    time.sleep(SETTLE_SECONDS)
    image = window_shown()
    artefacts.keep(image, name + "-window")
    program.stop()
    return image


SHOOTERS = {"x": shoot_on_x, "wayland": shoot_on_wayland}


def main():
    usage("BASELINE_BUILD_DIR [SCREENSHOT_DIR]")
    if len(sys.argv) < 3:
        sys.exit("usage: %s BUILD_DIR BASELINE_BUILD_DIR [SCREENSHOT_DIR]" % sys.argv[0])
    build, baseline = sys.argv[1], sys.argv[2]
    folder = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="aerolume-windowshots-")
    artefacts = Artefacts(folder)
    differing = 0
    if "wayland" not in DISPLAYS:
        print("weston is not installed: no Wayland shots")
    for display in DISPLAYS:
        shoot = SHOOTERS[display]
        with bench_session(audio=False, display=display) as session:
            for screen in SCREENS:
                shown = shoot(session, artefacts, build, "%s-build-%s" % (display, screen), screen)
                before = shoot(session, artefacts, baseline, "%s-baseline-%s" % (display, screen), screen)
                same = shown.pixels.shape == before.pixels.shape and numpy.array_equal(shown.pixels, before.pixels)
                changed = 0 if same else int(numpy.any(shown.pixels != before.pixels, axis=2).sum())
                differing += changed
                print("%-8s %-8s %dx%d  %s" % (display, screen, shown.width, shown.height,
                                               "identical" if same else "%d pixels differ" % changed), flush=True)
    print("screenshots in", folder)
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    sys.exit(main())
