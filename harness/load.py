# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A busy machine made to order: busy loops that a run starts and ends itself."""

import os

from .process import spawn, stop

BUSY_LOOP = "while :; do :; done"


class CpuLoad:
    """One busy loop per core given (each pinned to its core), or per core of the machine;
    a context manager. No loop outlives `seconds` nor the driver."""

    def __init__(self, cores=None, seconds=300):
        self.cores = list(cores) if cores is not None else list(range(os.cpu_count()))
        self.seconds = seconds
        self.loops = []

    def __enter__(self):
        for core in self.cores:
            bounded = ["timeout", "--signal=KILL", str(self.seconds), "sh", "-c", BUSY_LOOP]
            self.loops.append(spawn(["taskset", "-c", str(core)] + bounded, dict(os.environ)))
        return self

    def __exit__(self, *exc):
        for loop in self.loops:
            stop(loop)
        self.loops = []
        return False
