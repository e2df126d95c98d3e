#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up to the first frame on screen in a real X session, the game's window
against a plain window with a label, started in turns; then what creating the music
objects costs, which is where Phonon loads its back end.

    bench/startup.py BUILD_DIR [RUNS]"""

import os
import sys
import time

from benchsupport import PROJECT_ROOT, bench_session, medians, usage

MODES = ("plain", "game")
RESULT_LINE = "first frame"


def first_frame_line(session, bench, mode, env=None):
    # The bench counts from the moment it is handed: just before it is started.
    done = session.run([bench, mode, "%.6f" % time.time()], cwd=PROJECT_ROOT, env=env)
    return [line for line in done.stdout.splitlines() if RESULT_LINE in line]


def main():
    usage("[RUNS]")
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    bench = os.path.join(build, "bench", "aerolume_bench_startup")
    with bench_session(window_manager=False) as session:
        lines = {mode: [] for mode in MODES}
        for _ in range(runs):
            for mode in MODES:
                lines[mode] += first_frame_line(session, bench, mode)
        print("== %d runs each, ms after process start" % runs)
        for mode in MODES:
            print(medians(lines[mode]))

        print("== the game with a back end name that does not exist")
        missing = []
        for _ in range(runs):
            missing += first_frame_line(session, bench, "game", env={"PHONON_BACKEND": "nonexistent"})
        print(medians(missing))

        print("== music objects alone")
        print(session.run([bench, "phonon", "%.6f" % time.time()], cwd=PROJECT_ROOT).stdout, end="")


if __name__ == "__main__":
    main()
