#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Memory of the game against a plain Qt program of its window's size.

1. In a real X window (Xvfb, openbox, PulseAudio): the resident memory of the plain
   program (aerolume_bench_plainwindow) and of the real game playing level 1 (started
   by a real click), each as it starts by default and with the other choice of Qt's
   OpenGL probe (QT_XCB_GL_INTEGRATION: "none" leaves it out; set but empty, Qt probes
   as it does by default), with the shared libraries each has mapped; the libraries
   that only the probe brings are named with their resident size.
2. Resident memory over many level starts (offscreen), and, where heaptrack is
   installed, the heap's peak and what is never freed after 4 starts and after all of
   them: a leak in a level start would grow with the number of starts.

    bench/memory.py BUILD_DIR [STARTS] [PLAY_SECONDS]"""

import os
import shutil
import sys
import tempfile
import time

from benchsupport import PROJECT_ROOT, bench_session, usage
from harness.artefacts import Artefacts
from harness.game import Game
from harness.readers import shown_level

FIRST_ROUND = 4
DEFAULT_STARTS = "100"
DEFAULT_PLAY_SECONDS = 10.0
SETTLE_SECONDS = 2.0
EASY_LEVEL = 1
HEAP_FIGURES = ("calls to allocation functions", "peak heap memory consumption", "total memory leaked")
# The level starts need no screen; every one plays its music, as it does for a player.
OFFSCREEN = {"QT_QPA_PLATFORM": "offscreen"}
GL_VARIABLE = "QT_XCB_GL_INTEGRATION"
# The plain program probes by default, the game does not: each is measured both ways.
PROBE_CHOICES = (("OpenGL probe", ""), ("no OpenGL probe", "none"))
LIBRARIES_NAMED = 12
BYTES_PER_KIB = 1024
BYTES_PER_MB = 1e6


def megabytes(kib):
    return kib * BYTES_PER_KIB / BYTES_PER_MB


def mapped_libraries(program):
    """Resident KiB of each shared object the program has mapped, by file name."""
    libraries = {}
    for mapping in program.ps.memory_maps():
        name = os.path.basename(mapping.path)
        if ".so" in name:
            libraries[name] = libraries.get(name, 0) + mapping.rss // 1024
    return libraries


def report(name, program):
    memory = program.memory_kib()
    libraries = mapped_libraries(program)
    print("%-34s VmRSS %6.1f MB  VmHWM %6.1f MB  %3d shared objects mapped (%5.1f MB of them resident)" % (
        name, megabytes(memory["VmRSS"]), megabytes(memory["VmHWM"]), len(libraries),
        megabytes(sum(libraries.values()))), flush=True)
    return libraries


def plain_program(session, build, probe):
    program = session.start_program([os.path.join(build, "bench", "aerolume_bench_plainwindow")], "plainwindow",
                                    env={GL_VARIABLE: probe})
    time.sleep(SETTLE_SECONDS)
    return program


def game_in_play(session, shots, build, probe, seconds):
    game = Game(session, shots, "game", command=[os.path.join(build, "aerolume")], env={GL_VARIABLE: probe}).start()
    game.choose_band(EASY_LEVEL)
    game.wait_for_scene(lambda scene: shown_level(scene) == EASY_LEVEL, "level 1 to start")
    time.sleep(seconds)
    game.assert_running()
    return game


def print_only_in(first, second, what):
    """The shared objects in `first` but not in `second`, the largest first."""
    extra = sorted(set(first) - set(second), key=lambda name: -first[name])
    named = ", ".join("%s %.1f MB" % (name, megabytes(first[name])) for name in extra[:LIBRARIES_NAMED])
    rest = " and %d more" % (len(extra) - LIBRARIES_NAMED) if len(extra) > LIBRARIES_NAMED else ""
    print("  %s: %d, %.1f MB resident: %s%s" % (what, len(extra), megabytes(sum(first[n] for n in extra)), named, rest))


def in_a_real_window(build, seconds):
    print("== resident memory in a real X window, level 1 played for %.0f s" % seconds)
    shots = Artefacts(tempfile.mkdtemp(prefix="aerolume-memory-shots-"))
    mapped = {}
    with bench_session() as session:
        for choice, probe in PROBE_CHOICES:
            plain = plain_program(session, build, probe)
            mapped["plain", probe] = report("plain program, %s" % choice, plain)
            plain.stop()
            game = game_in_play(session, shots, build, probe, seconds)
            mapped["game", probe] = report("game in play, %s" % choice, game.program)
            game.finish()
    for who in ("plain", "game"):
        print_only_in(mapped[who, ""], mapped[who, "none"], "mapped by the %s only with the probe" % who)
    print_only_in(mapped["game", "none"], mapped["plain", "none"], "mapped by the game, not the plain program")


def over_level_starts(build, starts):
    bench = os.path.join(build, "bench", "aerolume_bench_levelstarts")
    with bench_session(display=None) as session:
        print("== resident memory over %s level starts, offscreen" % starts)
        print(session.run([bench, starts], cwd=PROJECT_ROOT, env=OFFSCREEN).stdout, end="")
        if shutil.which("heaptrack") is None:
            print("heaptrack is not installed: no heap figures")
            return
        for count in sorted({str(min(FIRST_ROUND, int(starts))), starts}, key=int):
            record = os.path.join(session.log_folder, "heap-" + count)
            session.run(["heaptrack", "-o", record, bench, count, "10"], cwd=PROJECT_ROOT, env=OFFSCREEN)
            print("== heap over %s level starts" % count)
            report_text = session.run(["heaptrack_print", "-f", record + ".zst"]).stdout
            print("".join(line + "\n" for line in report_text.splitlines() if line.startswith(HEAP_FIGURES)), end="")


def main():
    usage("[STARTS] [PLAY_SECONDS]")
    build = sys.argv[1]
    starts = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_STARTS
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else DEFAULT_PLAY_SECONDS
    print("load average %.1f %.1f %.1f" % os.getloadavg())
    in_a_real_window(build, seconds)
    over_level_starts(build, starts)


if __name__ == "__main__":
    main()
