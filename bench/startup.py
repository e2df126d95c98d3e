#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up to the first frame, measured two ways, every program started in turns.

1. The start-up bench: the game's window against a plain window with a label and a
   plain window laid out as the game's whose label shows a picture of the scene's
   size; ms from just before the start to the label's first paint flushed to X.
2. The first image that the program hands to the X server (a preloaded wrapper of
   xcb_shm_put_image), from just before the start: the game program itself against
   both plain windows, under a window manager.

Then what creating the music objects costs, which is where Phonon loads its back end.

    bench/startup.py BUILD_DIR [RUNS] [BASELINE_BUILD_DIR]

A baseline build (the same tree before a change) joins both rounds as "baseline"."""

import os
import statistics
import sys
import time

from benchsupport import PROJECT_ROOT, bench_session, medians, usage

BENCH_MODES = ("plain", "plain-picture", "game")
RESULT_LINE = "first frame"
FIRST_IMAGE_LINE = "first image "


def first_frame_line(session, bench, mode, env=None):
    # The bench counts from the moment it is handed: just before it is started.
    done = session.run([bench, mode, "%.6f" % time.time()], cwd=PROJECT_ROOT, env=env)
    return [line for line in done.stdout.splitlines() if RESULT_LINE in line]


def first_image_ms(session, command, wrapper):
    env = {"LD_PRELOAD": wrapper, "AEROLUME_FIRST_IMAGE_EXIT": "1"}
    started = time.time()
    done = session.run(command, cwd=PROJECT_ROOT, env=env, timeout=60)
    for line in done.stderr.splitlines():
        if line.startswith(FIRST_IMAGE_LINE):
            stamp, size = line[len(FIRST_IMAGE_LINE):].split()
            return (float(stamp) - started) * 1e3, size
    sys.exit("no first image from %s:\n%s" % (" ".join(command), done.stderr))


def bench_rounds(build, baseline, runs):
    programs = [(mode, os.path.join(build, "bench", "aerolume_bench_startup"), mode) for mode in BENCH_MODES]
    if baseline:
        programs.append(("baseline", os.path.join(baseline, "bench", "aerolume_bench_startup"), "game"))
    with bench_session(window_manager=False) as session:
        lines = {name: [] for name, _, _ in programs}
        for _ in range(runs):
            for name, bench, mode in programs:
                lines[name] += first_frame_line(session, bench, mode)
        print("== start-up bench, %d runs each, ms after process start" % runs)
        for name, _, _ in programs:
            print("%-14s %s" % (name, medians(lines[name])))
        print("== the game with a back end name that does not exist")
        missing = []
        for _ in range(runs):
            missing += first_frame_line(session, programs[2][1], "game", env={"PHONON_BACKEND": "nonexistent"})
        print(medians(missing))
        print("== music objects alone")
        print(session.run([programs[0][1], "phonon", "%.6f" % time.time()], cwd=PROJECT_ROOT).stdout, end="")


def first_image_rounds(build, baseline, runs):
    wrapper = os.path.join(os.path.abspath(build), "bench", "libaerolume_firstimage.so")
    bench = os.path.join(build, "bench", "aerolume_bench_startup")
    programs = [("plain", [bench, "plain"]), ("plain-picture", [bench, "plain-picture"]),
                ("game", [os.path.join(build, "aerolume")])]
    if baseline:
        programs.append(("baseline", [os.path.join(baseline, "aerolume")]))
    with bench_session(window_manager=True) as session:
        times = {name: [] for name, _ in programs}
        sizes = {}
        for _ in range(runs):
            for name, command in programs:
                ms, sizes[name] = first_image_ms(session, command, wrapper)
                times[name].append(ms)
        print("== first image on the X server, %d runs each, ms after process start" % runs)
        plain = statistics.median(times["plain"])
        picture = statistics.median(times["plain-picture"])
        for name, _ in programs:
            values = times[name]
            print("%-14s median %.1f  range %.1f-%.1f  image %s  x plain %.2f  x plain-picture %.2f" % (
                name, statistics.median(values), min(values), max(values), sizes[name],
                statistics.median(values) / plain, statistics.median(values) / picture))


def main():
    usage("[RUNS] [BASELINE_BUILD_DIR]")
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    baseline = sys.argv[3] if len(sys.argv) > 3 else None
    print("load average %.1f %.1f %.1f" % os.getloadavg())
    bench_rounds(build, baseline, runs)
    first_image_rounds(build, baseline, runs)
    print("load average %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()
