# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A busy machine made to order: busy loops that a run starts and ends itself."""

import os
import time

from .process import spawn, stop

BUSY_LOOP = "while :; do :; done"
# The loops have every core they were given by the time the block starts.
SETTLE_SECONDS = 1.0


class CpuLoad:
    """One busy loop per core given (each pinned to its core), or per core this process
    may run on; a context manager. No loop outlives `seconds` nor the driver."""

    def __init__(self, cores=None, seconds=300):
        # A container or a taskset may give fewer cores than the machine has.
        self.cores = list(cores) if cores is not None else sorted(os.sched_getaffinity(0))
        self.seconds = seconds
        self.loops = []

    def __enter__(self):
        for core in self.cores:
            bounded = ["timeout", "--signal=KILL", str(self.seconds), "sh", "-c", BUSY_LOOP]
            self.loops.append(spawn(["taskset", "-c", str(core)] + bounded, dict(os.environ)))
        time.sleep(SETTLE_SECONDS)
        return self

    def __exit__(self, *exc):
        for loop in self.loops:
            stop(loop)
        self.loops = []
        return False
