# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays game after game of the real program while its effect files are rewritten in
place, over and over, as `cp` over them does: cut to nothing, then written again a
block at a time.

    rewriterun.py [GAMES]    (AEROLUME_GAME, AEROLUME_ROOT, AEROLUME_ARTEFACTS set)

Each game starts while the level-1 fire sound and the vanishing sound are being
rewritten, starts Easy, fires, and is then ended with the files whole again, in one
of the ways a game can end, taken in turn: by closing its window, by SIGTERM, SIGINT
or SIGHUP (a closed terminal), by SIGKILL, by a second SIGTERM soon after the first,
or started as a shell starts a background job, with SIGINT ignored, which must leave
it running, and then by SIGTERM. Its $TMPDIR is, in turn, a folder of its own, a
folder that does not exist, or a file. Every game must show its level and end within
the harness's usual time: by itself with exit code 0 after its window's close, by the
signal of a request once it has torn down, or, after SIGKILL or a second SIGTERM, by
that signal at once. Neither while it runs nor after its end may anything of it
be found in its temporary folder or in the folder it was started in (the game keeps
its effects' private copies in memory)."""

import os
import shutil
import signal
import sys
import threading
import time

from harness.artefacts import Artefacts
from harness.game import EXIT_SECONDS, Game, built_game, play_folder
from harness.readers import project_root
from harness.private_session import Session

GAMES = 20
LEVEL = 1
REWRITTEN = ("Love.wav", "Vanish.wav")
# `cp` writes a file in blocks; small blocks leave it short for longer.
BLOCK_BYTES = 4096
FIRE_SECONDS = 0.5
# A second request this soon after the first comes while the game still tears down.
SECOND_REQUEST_SECONDS = 0.03
# An ignored signal has had ample time to end the game when it is still there after this.
IGNORED_SECONDS = 1.0
# The ways a game is ended, and the exit status it must give: 0 for a closed window,
# or the negative signal that ended it. A request ends it by its own signal after the
# teardown, so that its parent learns why it ended.
ENDINGS = (
    ("closing its window", 0),
    ("SIGTERM", -signal.SIGTERM),
    ("SIGHUP", -signal.SIGHUP),
    ("SIGKILL", -signal.SIGKILL),
    ("SIGINT", -signal.SIGINT),
    # Whether the teardown or the second request comes first, SIGTERM ends it.
    ("SIGTERM twice", -signal.SIGTERM),
    ("SIGINT ignored from its start, then SIGTERM", -signal.SIGTERM),
)
# Ended by these, the game has no time to tear down.
ABRUPT_ENDINGS = ("SIGKILL", "SIGTERM twice")
TEMPORARIES = ("a folder", "a missing folder", "a file")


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


def make_temporary(path, kind):
    """$TMPDIR for a game, of one kind."""
    if kind == "a folder":
        os.mkdir(path)
    elif kind == "a file":
        with open(path, "w") as plain:
            plain.write("not a folder\n")
    return path


def what_is_at(path):
    """What a path holds: every name and size below it, or what kind of thing it is."""
    if not os.path.lexists(path):
        return "nothing"
    if not os.path.isdir(path):
        return "a file of %d bytes" % os.path.getsize(path)
    found = []
    for folder, folders, files in os.walk(path):
        for name in folders + files:
            entry = os.path.join(folder, name)
            found.append("%s %d" % (os.path.relpath(entry, path), os.lstat(entry).st_size))
    return sorted(found)


def game_command(ending):
    """The game, or the game as a shell starts a background job: with SIGINT ignored."""
    if ending.startswith("SIGINT ignored"):
        return ["sh", "-c", 'trap "" INT; exec "$0"', built_game()]
    return [built_game()]


def end_game(game, ending):
    """Ends the game one way; returns its exit status and the seconds its end took."""
    process = game.program.process
    if ending == "closing its window":
        return game.close()
    if ending == "SIGTERM twice":
        process.send_signal(signal.SIGTERM)
        time.sleep(SECOND_REQUEST_SECONDS)
        process.send_signal(signal.SIGTERM)
    elif ending.startswith("SIGINT ignored"):
        process.send_signal(signal.SIGINT)
        time.sleep(IGNORED_SECONDS)
        game.assert_running()
        process.send_signal(signal.SIGTERM)
    else:
        process.send_signal(getattr(signal, ending))
    return game.program.wait_for_exit(EXIT_SECONDS)


def assert_ended_as_it_should(game, ending, expected, status):
    if status != expected:
        raise AssertionError("it ended with status %d, not %d" % (status, expected))
    if ending not in ABRUPT_ENDINGS:
        game.assert_clean_exit(expected)


def play_one(session, artefacts, number):
    """One game; returns a problem found, or None."""
    name = "game-%02d" % number
    ending, expected = ENDINGS[(number - 1) % len(ENDINGS)]
    kind = TEMPORARIES[(number - 1) % len(TEMPORARIES)]
    folder = play_folder(artefacts.path(name + "-play"), sfx_from=os.path.join(project_root(), "Sfx"))
    started_in = what_is_at(folder)
    temporary = make_temporary(artefacts.path(name + "-tmp"), kind)
    temporary_before = what_is_at(temporary)
    rewriter = Rewriter([os.path.join(folder, "Sfx", sound) for sound in REWRITTEN])
    game = Game(session, artefacts, name, command=game_command(ending), cwd=folder, env={"TMPDIR": temporary})
    what = "to end by %s, $TMPDIR %s" % (ending, kind)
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
        while_running = (what_is_at(temporary), what_is_at(folder))
        status, seconds = end_game(game, ending)
        assert_ended_as_it_should(game, ending, expected, status)
    except AssertionError as failure:
        if game.program is not None:
            game.program.stop()
        return "%s (%d rewrites, %s): %s" % (name, rewriter.rewrites, what, failure)
    after = (what_is_at(temporary), what_is_at(folder))
    for moment, (temporary_then, folder_then) in (("while it ran", while_running), ("after its end", after)):
        if temporary_then != temporary_before:
            return "%s (%s) %s: its temporary folder held %r, not %r" % (name, what, moment, temporary_then,
                                                                       temporary_before)
        if folder_then != started_in:
            return "%s (%s) %s: the folder it started in held %r, not %r" % (name, what, moment, folder_then,
                                                                            started_in)
    print("%s: %d rewrites, $TMPDIR %s, ended %.2f s after %s with status %d, left nothing behind"
          % (name, rewriter.rewrites, kind, seconds, ending, status))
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
    print("PASS: %d games of %d with their effects rewritten in place ended as they should, however they "
          "were ended, and left nothing behind" % (games, games))
    return 0


if __name__ == "__main__":
    sys.exit(main())
