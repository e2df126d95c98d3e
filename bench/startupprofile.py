#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the start-up goes, in instructions (callgrind, which repeats them to within a
fraction of a percent on a busy machine): the start-up bench's game mode in a real X
session, from main() to the label's first paint, split by the steps of the window's
construction and what comes after it; the same for the plain window beside it.

    bench/startupprofile.py BUILD_DIR [BASELINE_BUILD_DIR]"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from benchsupport import PROJECT_ROOT, bench_session, usage

# The steps, each counted inclusively; a step missing from a build shows as 0.
STEPS = (
    ("main", "main"),
    ("QApplication", "QApplication::QApplication("),
    ("plain window construction", "plainWindow()"),
    ("MainWindow construction", "MainWindow::MainWindow("),
    ("  form (setupUi)", "Ui_MainWindow::setupUi("),
    ("  menu (showMenu)", "MainWindow::showMenu()"),
    ("  play objects (prepareForPlay)", "MainWindow::prepareForPlay()"),
    ("    vanish sound", "MainWindow::createEffect("),
    ("    enemy pictures", "MainWindow::loadEnemyPictures()"),
    ("    score font", "MainWindow::createScoreFont()"),
    ("    music path (Phonon)", "MainWindow::createMusicPath()"),
    ("show()", "QWidget::setVisible("),
    ("event loop (with what it runs)", "QCoreApplication::exec()"),
    ("font set-up (fontconfig)", "FcInitLoadConfigAndFonts"),
    ("PNG decoding (libpng), every picture", "png_read_image"),
    ("window teardown", "MainWindow::~MainWindow()"),
    ("application teardown", "QApplication::~QApplication()"),
)
# What main() does after the first paint: the play objects (made from the event
# loop once the menu is on screen) and the teardown.
AFTER_FIRST_PAINT = ("  play objects (prepareForPlay)", "window teardown", "application teardown")


def inclusive_costs(out):
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                          capture_output=True, text=True, check=True).stdout
    costs = {}
    for line in text.splitlines():
        match = re.match(r"\s*([\d,]+) \([^)]*\)\s+(.*)$", line)
        if match:
            costs.setdefault(match.group(2), int(match.group(1).replace(",", "")))
    return costs


def step_cost(costs, needle):
    found = [cost for name, cost in costs.items() if needle in name.split(" [")[0]]
    return max(found) if found else 0


def main():
    usage("[BASELINE_BUILD_DIR]")
    if shutil.which("valgrind") is None:
        sys.exit("valgrind is not installed")
    bench = os.path.join(sys.argv[1], "bench", "aerolume_bench_startup")
    with tempfile.TemporaryDirectory(prefix="aerolume-startupprofile-") as work, \
            bench_session(window_manager=False) as session:
        runs = [("build", bench, "plain"), ("build", bench, "game")]
        if len(sys.argv) > 2:
            runs.append(("baseline", os.path.join(sys.argv[2], "bench", "aerolume_bench_startup"), "game"))
        for name, program, mode in runs:
            out = os.path.join(work, "%s-%s.out" % (name, mode))
            done = session.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, program, mode,
                                "%.6f" % time.time()], cwd=PROJECT_ROOT)
            if done.returncode != 0:
                sys.exit(done.stderr)
            costs = inclusive_costs(out)
            steps = {label: step_cost(costs, needle) for label, needle in STEPS}
            print("== %s %s, instructions" % (name, mode))
            for label, _ in STEPS:
                if steps[label]:
                    print("%-34s %14s" % (label, "{:,}".format(steps[label])))
            first_paint = steps["main"] - sum(steps[label] for label in AFTER_FIRST_PAINT)
            print("%-34s %14s" % ("main() to the first paint", "{:,}".format(first_paint)))


if __name__ == "__main__":
    main()
