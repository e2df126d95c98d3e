#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up to the first image on the X server: the real game against a separate plain
Qt program of its window's size (aerolume_bench_plainwindow: a QMainWindow with a grid
and a label of the scene's size, linking Qt Widgets alone), from just before each
process starts to the first 1050 x 680 image it hands to the server (a preloaded
wrapper of xcb_shm_put_image), every program started in turns in one Xvfb under a
window manager. Two rounds: every program as it starts by default (the plain program
with Qt's OpenGL probe, the game without it), and with the probe left out of every
program (QT_XCB_GL_INTEGRATION=none). Then what creating the music objects costs,
which is where Phonon loads its back end.

    bench/startup.py BUILD_DIR [RUNS] [BASELINE_BUILD_DIR]

A baseline build (the same tree before a change) joins both rounds as "baseline"."""

import os
import statistics
import sys
import time

from benchsupport import PROJECT_ROOT, bench_session, usage

FIRST_IMAGE_LINE = "first image "
WINDOW_IMAGE = "1050x680"
DEFAULT_RUNS = 15
ROUNDS = (("as each program starts by default", {}),
          ("the OpenGL probe off in every program", {"QT_XCB_GL_INTEGRATION": "none"}))


def first_image_ms(session, command, wrapper, env):
    env = dict(env, LD_PRELOAD=wrapper, AEROLUME_FIRST_IMAGE_EXIT="1")
    started = time.time()
    done = session.run(command, cwd=PROJECT_ROOT, env=env, timeout=60)
    for line in done.stderr.splitlines():
        if line.startswith(FIRST_IMAGE_LINE):
            stamp, size = line[len(FIRST_IMAGE_LINE):].split()
            if size != WINDOW_IMAGE:
                sys.exit("the first image of %s is %s, not the whole window" % (" ".join(command), size))
            return (float(stamp) - started) * 1e3
    sys.exit("no first image from %s:\n%s" % (" ".join(command), done.stderr))


def first_image_round(session, programs, wrapper, runs, what, env):
    times = {name: [] for name, _ in programs}
    for _ in range(runs):
        for name, command in programs:
            times[name].append(first_image_ms(session, command, wrapper, env))
    print("== first image on the X server, %s, %d runs each, ms after process start" % (what, runs))
    plain = statistics.median(times["plain"])
    for name, _ in programs:
        values = times[name]
        print("%-9s median %6.1f  range %6.1f-%6.1f  x plain %.2f" % (
            name, statistics.median(values), min(values), max(values), statistics.median(values) / plain),
            flush=True)


def main():
    usage("[RUNS] [BASELINE_BUILD_DIR]")
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_RUNS
    baseline = sys.argv[3] if len(sys.argv) > 3 else None
    wrapper = os.path.join(os.path.abspath(build), "bench", "libaerolume_firstimage.so")
    programs = [("plain", [os.path.join(build, "bench", "aerolume_bench_plainwindow")]),
                ("game", [os.path.join(build, "aerolume")])]
    if baseline:
        programs.append(("baseline", [os.path.join(baseline, "aerolume")]))
    print("load average %.1f %.1f %.1f" % os.getloadavg())
    with bench_session(window_manager=True) as session:
        for what, env in ROUNDS:
            first_image_round(session, programs, wrapper, runs, what, env)
        print("== music objects alone")
        bench = os.path.join(build, "bench", "aerolume_bench_startup")
        print(session.run([bench, "phonon", "%.6f" % time.time()], cwd=PROJECT_ROOT).stdout, end="")
    print("load average %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()
