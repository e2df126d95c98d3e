#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Resident memory over 100 level starts, and, where heaptrack is installed, the heap's
peak and what is never freed after 4 starts and after 100: a leak in a level start
would grow with the number of starts.

    bench/memory.py BUILD_DIR [STARTS]"""

import os
import shutil
import sys

from benchsupport import PROJECT_ROOT, bench_session, usage

FIRST_ROUND = 4
HEAP_FIGURES = ("calls to allocation functions", "peak heap memory consumption", "total memory leaked")
# The level starts need no screen; every one plays its music, as it does for a player.
OFFSCREEN = {"QT_QPA_PLATFORM": "offscreen"}


def main():
    usage("[STARTS]")
    build = sys.argv[1]
    starts = sys.argv[2] if len(sys.argv) > 2 else "100"
    bench = os.path.join(build, "bench", "aerolume_bench_levelstarts")
    with bench_session(display=None) as session:
        print("== resident memory")
        print(session.run([bench, starts], cwd=PROJECT_ROOT, env=OFFSCREEN).stdout, end="")
        if shutil.which("heaptrack") is None:
            print("heaptrack is not installed: no heap figures")
            return
        for count in (str(FIRST_ROUND), starts):
            record = os.path.join(session.log_folder, "heap-" + count)
            session.run(["heaptrack", "-o", record, bench, count, "10"], cwd=PROJECT_ROOT, env=OFFSCREEN)
            print("== heap over %s level starts" % count)
            report = session.run(["heaptrack_print", "-f", record + ".zst"]).stdout
            print("".join(line + "\n" for line in report.splitlines() if line.startswith(HEAP_FIGURES)), end="")


if __name__ == "__main__":
    main()
