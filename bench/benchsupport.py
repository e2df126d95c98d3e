# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the benchmark scripts share: the harness on the path, the source tree, a
throw-away session, CPU figures and medians."""

import contextlib
import os
import shutil
import statistics
import sys
import tempfile

PROJECT_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, PROJECT_ROOT)
os.environ.setdefault("AEROLUME_ROOT", PROJECT_ROOT)

from harness.private_session import Session  # noqa: E402  (needs the path above)


@contextlib.contextmanager
def bench_session(**options):
    """A session whose logs are thrown away at the end; a null sink plays in real time,
    so music is decoded as it would be for a player, whenever PulseAudio is installed."""
    options.setdefault("audio", shutil.which("pulseaudio") is not None)
    with tempfile.TemporaryDirectory(prefix="aerolume-bench-") as folder:
        with Session(folder, **options) as session:
            yield session


def usage(arguments):
    """Leaves with the usage unless a build folder is given; its level table printer is
    where the harness reads level facts."""
    if len(sys.argv) < 2:
        sys.exit("usage: %s BUILD_DIR %s" % (sys.argv[0], arguments))
    os.environ.setdefault("AEROLUME_LEVEL_FACTS", os.path.join(sys.argv[1], "tests", "aerolume_levelfacts"))


def cpu_text(program, seconds):
    whole, main = program.cpu_share(seconds)
    return "%.2f %% of one core (main thread %.2f %%) over %.1f s" % (whole, main, seconds)


def medians(lines):
    """One line like the given ones, each number replaced by the median of its column."""
    rows = [line.split() for line in lines]
    def median_or_word(column):
        words = [row[column] for row in rows if column < len(row)]
        try:
            return "%.1f" % statistics.median(float(word) for word in words)
        except ValueError:
            return words[-1]
    return " ".join(median_or_word(column) for column in range(len(rows[-1]))) + " (medians)"
