#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Frame pacing and CPU of play in a real X session: the real window, its own event
loop and timers, first on an idle machine, then on two cores shared with two busy
processes, as on a small laptop doing other work. A lone 40 ms timer run the same
way shows what the machine itself allows.

    bench/pacing.py BUILD_DIR [LEVEL] [FRAMES]"""

import os
import subprocess
import sys
import time

from benchsupport import PROJECT_ROOT, bench_session, cpu_text, usage
from harness.load import CpuLoad

# CPU is sampled over the middle half of the frames measured: with the default 500
# frames, ten seconds from the fifth on.
TICK_SECONDS = 0.040
SAMPLE_FROM_SHARE = 0.25
SAMPLE_SHARE = 0.5
BUSY_CORES = (0, 1)


def measure(session, bench, target, frames, pin):
    """Runs the bench on a level, or "bare" for a lone timer, sampling its CPU from outside meanwhile."""
    program = session.start_program(pin + [bench, target, frames], "pacing-" + target, cwd=PROJECT_ROOT,
                                    stdout=subprocess.PIPE)
    seconds = int(frames) * TICK_SECONDS
    time.sleep(SAMPLE_FROM_SHARE * seconds)
    cpu = cpu_text(program, SAMPLE_SHARE * seconds)
    results, _ = program.process.communicate()
    print(results.decode(), end="")
    print("cpu of process %d: %s" % (program.pid, cpu))
    if program.returncode != 0:
        sys.exit("pacing run failed:\n" + "".join(program.output().splitlines(True)[-5:]))


def main():
    usage("[LEVEL] [FRAMES]")
    build = sys.argv[1]
    level = sys.argv[2] if len(sys.argv) > 2 else "4"
    frames = sys.argv[3] if len(sys.argv) > 3 else "500"
    bench = os.path.join(build, "bench", "aerolume_bench_pacing")
    with bench_session(window_manager=False) as session:
        print("== idle machine (%d cores)" % os.cpu_count(), flush=True)
        for target in (level, "bare"):
            measure(session, bench, target, frames, [])
        print("== pinned to cores %s beside two busy processes" % " and ".join(map(str, BUSY_CORES)), flush=True)
        with CpuLoad(BUSY_CORES):
            for target in (level, "bare"):
                measure(session, bench, target, frames, ["taskset", "-c", ",".join(map(str, BUSY_CORES))])


if __name__ == "__main__":
    main()
