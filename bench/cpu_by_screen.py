#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""CPU and memory of the real program in a real X session: idle on the menu, playing
level 1 (started by a real click), idle on the credits the player reaches by losing,
and the peak resident memory of the whole session.

    bench/cpu_by_screen.py BUILD_DIR [SCREENSHOT_DIR]"""

import os
import sys
import tempfile
import time

from benchsupport import bench_session, cpu_text, usage
from harness.artefacts import Artefacts
from harness.game import Game
from harness.readers import screen, shown_screen

SAMPLE_SECONDS = 10
SETTLE_SECONDS = 2
CREDITS_WAIT_SECONDS = 300
CREDITS_POLL_SECONDS = 2
EASY_LEVEL = 1


def main():
    usage("[SCREENSHOT_DIR]")
    build = sys.argv[1]
    shots = Artefacts(sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="aerolume-session-shots-"))
    with bench_session() as session:
        game = Game(session, shots, command=[os.path.join(build, "aerolume")]).start()
        time.sleep(SETTLE_SECONDS)
        game.shot("menu")
        print("menu:    " + cpu_text(game.program, SAMPLE_SECONDS), flush=True)

        game.choose_band(EASY_LEVEL)
        time.sleep(SETTLE_SECONDS)
        game.shot("level1")
        print("level 1: " + cpu_text(game.program, SAMPLE_SECONDS), flush=True)

        game.wait_for_scene(lambda scene: shown_screen(scene, EASY_LEVEL) == screen("credits"), "the credits",
                            CREDITS_WAIT_SECONDS, CREDITS_POLL_SECONDS)
        time.sleep(1)
        game.shot("credits")
        print("credits: " + cpu_text(game.program, SAMPLE_SECONDS))
        memory = game.program.memory_kib()
        print("memory:  VmHWM %d kB  VmRSS %d kB" % (memory["VmHWM"], memory["VmRSS"]))
    print("screenshots in %s" % shots.folder)


if __name__ == "__main__":
    main()
