# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the installed game through its launcher from an unrelated folder on a
private X server with a window manager and a private sound server, checks that the
real program runs in its data folder, starts the Hard level with a click and waits
for the game to open that level's music from the installed data, then closes the
window as a player would and expects a clean exit by itself: status 0 and no
sanitizer report.

    smoke-start.py INSTALLED_PREFIX
    (AEROLUME_BINDIR, AEROLUME_PROGRAM_DIR, AEROLUME_DATA_DIR: the layout under the
    prefix; AEROLUME_ROOT, AEROLUME_LEVEL_FACTS, AEROLUME_ARTEFACTS as for every
    harness run)
"""

import os
import sys

from harness.artefacts import Artefacts
from harness.game import Game
from harness.levels import level
from harness.process import wait_until
from harness.private_session import Session

START_FOLDER = "/tmp"
HARD_LEVEL = 2
MUSIC_OPEN_SECONDS = 20.0
EXIT_SECONDS = 20.0


def installed(prefix, variable, *rest):
    return os.path.join(prefix, os.environ[variable], *rest)


def main():
    prefix = sys.argv[1]
    launcher = installed(prefix, "AEROLUME_BINDIR", "aerolume")
    program = os.path.realpath(installed(prefix, "AEROLUME_PROGRAM_DIR", "aerolume"))
    data_dir = os.path.realpath(installed(prefix, "AEROLUME_DATA_DIR"))
    artefacts = Artefacts.for_test("smoke")
    failures = []
    with Session(artefacts.folder_for("desktop")) as session:
        game = Game(session, artefacts, command=[launcher], cwd=START_FOLDER).start()
        print("window %d is up" % game.window.wid)
        started = game.program
        if game.window.pid() != started.pid:
            failures.append("the window belongs to process %d, not to the started one (%d)"
                            % (game.window.pid(), started.pid))
        # The launcher execs the program, so the process started is the program itself.
        if started.executable() != program:
            failures.append("process runs %s, expected %s" % (started.executable(), program))
        if started.working_dir() != data_dir:
            failures.append("program runs in %s, expected %s" % (started.working_dir(), data_dir))

        game.choose_band(HARD_LEVEL)
        music = os.path.join(data_dir, "Sfx", level(HARD_LEVEL).music)
        try:
            wait_until(lambda: music in started.open_files(), MUSIC_OPEN_SECONDS, "the game to open " + music)
            print("the Hard level plays %s" % music)
        except AssertionError as error:
            failures.append("after the press on Hard: %s" % error)

        _, seconds = game.close(EXIT_SECONDS)
        try:
            game.assert_clean_exit()
        except AssertionError as unclean:
            failures.append(str(unclean))
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    print("started from %s, ran in %s, played its music, closed with status 0 after %.2f s"
          % (START_FOLDER, data_dir, seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
