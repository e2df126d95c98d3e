#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""CPU and memory of the real program in a real X session: idle on the menu, playing
level 1 (started by a real click), idle on the credits the player reaches by losing,
and the peak resident memory of the whole session. On the idle screens, and on a plain
window of the game's size with a label (aerolume_bench_plainwindow) to hold them
against, it also counts how often the main thread wakes: the returns of its poll
calls (strace, when installed) and its voluntary context switches over as many
seconds after them, with those of the whole process (every thread's), and then its CPU
over a longer stretch; the same counts during play show that they see every wake-up.

    bench/cpu_by_screen.py BUILD_DIR [SAMPLE_SECONDS [SCREENSHOT_DIR]]"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from benchsupport import bench_session, cpu_text, usage
from harness.artefacts import Artefacts
from harness.game import Game
from harness.readers import screen, shown_screen

DEFAULT_SAMPLE_SECONDS = 10
# The idle screens' CPU is read over this many samples' time.
IDLE_CPU_SAMPLES = 3
SETTLE_SECONDS = 2
CREDITS_WAIT_SECONDS = 300
CREDITS_POLL_SECONDS = 2
EASY_LEVEL = 1
STRACE_EXIT_SECONDS = 5
# A line of strace's that tells a finished call of the poll family.
POLL_RETURN = re.compile(r"^(poll|ppoll)\(.*\) += [0-9]")


def poll_returns(pid, seconds):
    """How many poll calls of the main thread returned over `seconds`; None without strace."""
    if shutil.which("strace") is None:
        return None
    with tempfile.NamedTemporaryFile(mode="r", prefix="aerolume-strace-", suffix=".txt") as trace:
        tracer = subprocess.Popen(["strace", "-qq", "-e", "trace=poll,ppoll", "-o", trace.name, "-p", str(pid)],
                                  stderr=subprocess.DEVNULL)
        time.sleep(seconds)
        tracer.send_signal(signal.SIGINT)
        tracer.wait(STRACE_EXIT_SECONDS)
        return sum(1 for line in trace if POLL_RETURN.match(line))


def switches_over(program, seconds):
    """Voluntary switches over the next `seconds`: the main thread's, and the whole process's
    (every thread alive at the end, counted from 0 for one started meanwhile)."""
    before = program.voluntary_switches()
    time.sleep(seconds)
    after = program.voluntary_switches()
    whole = sum(count - before.get(thread, 0) for thread, count in after.items())
    return after.get(program.pid, 0) - before.get(program.pid, 0), whole


def wakeups_text(program, seconds):
    """The wake-ups over `seconds`: the main thread's poll returns (traced), then over the next
    `seconds` (untraced) the voluntary switches of the main thread and of the whole process."""
    polls = poll_returns(program.pid, seconds)
    main_thread, whole = switches_over(program, seconds)
    traced = "no strace" if polls is None else "%d poll returns" % polls
    return "main thread woke: %s, %d voluntary switches; whole process %d voluntary switches; over %d s each" % (
        traced, main_thread, whole, seconds)


def idle_text(program, seconds):
    return "%s; %s" % (wakeups_text(program, seconds), cpu_text(program, IDLE_CPU_SAMPLES * seconds))


def memory_text(program):
    memory = program.memory_kib()
    return "resident memory VmRSS %d kB, peak VmHWM %d kB" % (memory["VmRSS"], memory["VmHWM"])


def measure_plain_window(session, build, seconds):
    plain = session.start_program([os.path.join(build, "bench", "aerolume_bench_plainwindow")], "plainwindow")
    time.sleep(SETTLE_SECONDS)
    print("plain window: " + idle_text(plain, seconds), flush=True)
    print("plain window: " + memory_text(plain), flush=True)
    plain.stop()


def main():
    usage("[SAMPLE_SECONDS [SCREENSHOT_DIR]]")
    build = sys.argv[1]
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_SAMPLE_SECONDS
    shots = Artefacts(sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="aerolume-session-shots-"))
    print("load average %.1f %.1f %.1f" % os.getloadavg())
    with bench_session() as session:
        measure_plain_window(session, build, seconds)
        game = Game(session, shots, command=[os.path.join(build, "aerolume")]).start()
        time.sleep(SETTLE_SECONDS)
        game.shot("menu")
        print("menu:    " + cpu_text(game.program, seconds), flush=True)
        print("menu:    " + idle_text(game.program, seconds), flush=True)

        game.choose_band(EASY_LEVEL)
        time.sleep(SETTLE_SECONDS)
        game.shot("level1")
        print("level 1: " + cpu_text(game.program, seconds), flush=True)
        # Play wakes the main thread for every tick: the counts above are not blind.
        print("level 1: " + wakeups_text(game.program, seconds), flush=True)
        print("level 1: " + memory_text(game.program), flush=True)

        game.wait_for_scene(lambda scene: shown_screen(scene, EASY_LEVEL) == screen("credits"), "the credits",
                            CREDITS_WAIT_SECONDS, CREDITS_POLL_SECONDS)
        time.sleep(1)
        game.shot("credits")
        print("credits: " + cpu_text(game.program, seconds), flush=True)
        print("credits: " + idle_text(game.program, seconds), flush=True)
        print("credits: " + memory_text(game.program), flush=True)
    print("screenshots in %s" % shots.folder)


if __name__ == "__main__":
    main()
