# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays game after game of the real program while its effect files are rewritten in
place, over and over, as `cp` over them does: cut to nothing, then written again a
block at a time.

    rewriterun.py [GAMES]    (AEROLUME_GAME, AEROLUME_ROOT, AEROLUME_ARTEFACTS set)

Each game starts while the level-1 fire sound and the vanishing sound are being
rewritten, starts Easy, fires, and is then ended with the files whole again: every
other game by closing its window, the rest by SIGTERM. Every game must show its
level, end by itself with exit code 0 within the harness's usual time, and leave
nothing in its own temporary folder (the game keeps private copies of its effects
there while it runs)."""

import os
import shutil
import sys
import threading
import time

from harness.artefacts import Artefacts
from harness.game import EXIT_SECONDS, Game, play_folder
from harness.readers import project_root
from harness.private_session import Session

GAMES = 20
LEVEL = 1
REWRITTEN = ("Love.wav", "Vanish.wav")
# `cp` writes a file in blocks; small blocks leave it short for longer.
BLOCK_BYTES = 4096
FIRE_SECONDS = 0.5


class Rewriter:
    """Rewrites files in place in a loop, on a thread of its own, until stopped; each
    file is whole again when stop() returns."""

    def __init__(self, paths):
        self.contents = {}
        for path in paths:
            with open(path, "rb") as whole:
                self.contents[path] = whole.read()
        self.running = threading.Event()
        self.thread = None
        self.rewrites = 0

    def start(self):
        self.running.set()
        self.thread = threading.Thread(target=self._loop, daemon=True)
        self.thread.start()

    def stop(self):
        self.running.clear()
        self.thread.join()

    def _loop(self):
        while self.running.is_set():
            for path, content in self.contents.items():
                self._rewrite(path, content)

    def _rewrite(self, path, content):
        with open(path, "r+b", buffering=0) as target:
            target.truncate(0)
            for at in range(0, len(content), BLOCK_BYTES):
                target.write(content[at:at + BLOCK_BYTES])
        self.rewrites += 1


def end_game(game, by_signal):
    """Ends the game by closing its window or by SIGTERM; returns the exit code and seconds taken."""
    if not by_signal:
        return game.close()
    game.program.process.terminate()
    return game.program.wait_for_exit(EXIT_SECONDS)


def play_one(session, artefacts, number):
    """One game; returns a problem found, or None."""
    name = "game-%02d" % number
    folder = play_folder(artefacts.path(name + "-play"), sfx_from=os.path.join(project_root(), "Sfx"))
    temporary = artefacts.folder_for(name + "-tmp")
    rewriter = Rewriter([os.path.join(folder, "Sfx", sound) for sound in REWRITTEN])
    game = Game(session, artefacts, name, cwd=folder, env={"TMPDIR": temporary})
    by_signal = number % 2 == 0
    how = "SIGTERM" if by_signal else "closing its window"
    rewriter.start()
    try:
        try:
            game.start()
            game.start_level(LEVEL)
            game.window.key_down("space")
            time.sleep(FIRE_SECONDS)
            game.window.key_up("space")
        finally:
            rewriter.stop()
        kept = os.listdir(temporary)
        _, seconds = end_game(game, by_signal)
        game.assert_clean_exit()
    except AssertionError as failure:
        if game.program is not None:
            game.program.stop()
        return "%s (%d rewrites, to end by %s): %s" % (name, rewriter.rewrites, how, failure)
    if len(kept) != 1:
        return "%s kept %r in its temporary folder while it ran, not one folder of its own" % (name, kept)
    left = os.listdir(temporary)
    if left:
        return "%s left %s in its temporary folder after %s" % (name, ", ".join(sorted(left)), how)
    print("%s: %d rewrites, kept %s while it ran, ended %.2f s after %s"
          % (name, rewriter.rewrites, kept[0], seconds, how))
    shutil.rmtree(folder, ignore_errors=True)
    return None


def main():
    games = int(sys.argv[1]) if len(sys.argv) > 1 else GAMES
    artefacts = Artefacts.for_test("rewrite_effects_in_place")
    problems = []
    with Session(artefacts.folder_for("desktop")) as session:
        for number in range(1, games + 1):
            problem = play_one(session, artefacts, number)
            if problem:
                print("FAIL: " + problem)
                problems.append(problem)
    if problems:
        print("FAIL: %d of %d games did not end cleanly" % (len(problems), games))
        return 1
    print("PASS: %d games of %d with their effects rewritten in place ended by themselves and left no "
          "temporary files" % (games, games))
    return 0


if __name__ == "__main__":
    sys.exit(main())
