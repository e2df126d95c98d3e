#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window as the X server shows it, on the menu, in play and on the credits,
from two builds: every pixel of the whole window must be the same in both.

    bench/windowshots.py BUILD_DIR BASELINE_BUILD_DIR [SCREENSHOT_DIR]"""

import os
import sys
import tempfile
import time

import numpy

from benchsupport import PROJECT_ROOT, bench_session, usage
from harness.artefacts import Artefacts
from harness.game import Game

SCREENS = ("menu", "play", "credits")
# Time for the window's first paint to reach the server after it has been found.
SETTLE_SECONDS = 1.0


def shoot(session, artefacts, build, name, screen):
    game = Game(session, artefacts, "%s-%s" % (name, screen),
                command=[os.path.join(build, "bench", "aerolume_bench_windowshots"), screen], cwd=PROJECT_ROOT)
    game.start(wait_for_menu=False)
    time.sleep(SETTLE_SECONDS)
    image = game.shot("window")
    game.finish()
    return image


def main():
    usage("BASELINE_BUILD_DIR [SCREENSHOT_DIR]")
    if len(sys.argv) < 3:
        sys.exit("usage: %s BUILD_DIR BASELINE_BUILD_DIR [SCREENSHOT_DIR]" % sys.argv[0])
    build, baseline = sys.argv[1], sys.argv[2]
    folder = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="aerolume-windowshots-")
    artefacts = Artefacts(folder)
    differing = 0
    with bench_session(audio=False) as session:
        for screen in SCREENS:
            shown = shoot(session, artefacts, build, "build", screen)
            before = shoot(session, artefacts, baseline, "baseline", screen)
            same = shown.pixels.shape == before.pixels.shape and numpy.array_equal(shown.pixels, before.pixels)
            changed = 0 if same else int(numpy.any(shown.pixels != before.pixels, axis=2).sum())
            differing += changed
            print("%-8s %dx%d  %s" % (screen, shown.width, shown.height,
                                      "identical" if same else "%d pixels differ" % changed))
    print("screenshots in", folder)
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
