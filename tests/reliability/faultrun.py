# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a few seconds of the real game under one sound fault, then closes it.

The game must keep painting frames with its HUD, and leave by itself with exit
code 0 and no sanitizer report soon after its window is closed, however its sounds are broken: the Sfx folder
gone, the level's sound files missing, empty, cut short or not sound at all, no
audio server, or no Phonon back end.

    faultrun.py FAULT LEVEL
    (AEROLUME_GAME, AEROLUME_ROOT, AEROLUME_LEVEL_FACTS, AEROLUME_ARTEFACTS set)
"""

import glob
import os
import shutil
import subprocess
import sys
import time

from harness.artefacts import Artefacts
from harness.game import Game, built_game, play_folder
from harness.levels import level as level_row
from harness.readers import outline_faults, project_root
from harness.private_session import Session

PLAY_SECONDS = 3.0
FRAME_SHOTS = 3
SKIPPED = 77
# Every this many pixels of the scene are compared between two screenshots.
COMPARE_STEP = 8

# Every level plays it when an enemy is hit, beside its own music and fire sound.
VANISH_SOUND = "Vanish.wav"
# A damaged file keeps this much of its start: its header promises more.
TRUNCATED_BYTES = 1000
NOT_AUDIO = b"These bytes were never a sound.\n" * 64


def write(path, data):
    with open(path, "wb") as damaged:
        damaged.write(data)


def start_of(path):
    with open(path, "rb") as original:
        return original.read(TRUNCATED_BYTES)


DAMAGES = {
    "missing": os.remove,
    "empty": lambda path: write(path, b""),
    "truncated": lambda path: write(path, start_of(path)),
    "not-audio": lambda path: write(path, NOT_AUDIO),
}


def scene_differs(scene, other):
    grid = (slice(None, None, COMPARE_STEP), slice(None, None, COMPARE_STEP))
    return bool((scene.pixels[grid] != other.pixels[grid]).any())


class Run:
    """One game under one fault, on a session of its own (X screen, window manager and,
    unless the fault is its absence, an audio server)."""

    def __init__(self, fault, level, artefacts):
        self.fault = fault
        self.level = level
        self.artefacts = artefacts
        # The X server repeats the held Space, as it does for a player, so the damaged
        # fire sound is asked for again and again.
        self.session = Session(artefacts.folder_for("desktop"), audio=fault != "no-audio-server", key_repeat=True)
        self.game = None

    def prepare_sounds(self):
        """The game's working folder: with a copy of the project's Sfx, or the fault's version of it."""
        folder = self.artefacts.path("play")
        if self.fault == "sfx-missing":
            return play_folder(folder)
        play_folder(folder, sfx_from=os.path.join(project_root(), "Sfx"))
        if self.fault in DAMAGES:
            row = level_row(self.level)
            for name in (row.music, row.fire_sound, VANISH_SOUND):
                DAMAGES[self.fault](os.path.join(folder, "Sfx", name))
        return folder

    def game_command(self):
        game = [built_game()]
        if self.fault != "no-phonon-backend":
            return game
        # Phonon also searches its own built-in plugin folder, whatever the
        # environment says (PHONON_BACKEND, QT_PLUGIN_PATH); only a folder that
        # shows no back end makes it start without one.
        backends = glob.glob(os.environ["AEROLUME_PHONON_BACKEND_GLOB"])
        empty = self.artefacts.folder_for("no-backends")
        hide = "mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\""
        return ["unshare", "--mount", "--propagation", "private", "sh", "-c", hide, "hide", empty,
                backends[0]] + game

    def play(self):
        self.session.start()
        self.game = Game(self.session, self.artefacts, command=self.game_command(), cwd=self.prepare_sounds())
        self.game.start()
        self.game.choose_band(self.level)
        window = self.game.window
        window.key_down("space")
        previous = None
        for shot in range(FRAME_SHOTS):
            time.sleep(PLAY_SECONDS / FRAME_SHOTS)
            window.tap_key("Up" if shot % 2 else "Down")
            frame = self.game.scene("playing-%d" % (shot + 1))
            faults = outline_faults(frame)
            if faults:
                raise AssertionError("no health bar on screenshot %d: %d outline pixels off, first %r"
                                     % (shot + 1, len(faults), faults[0]))
            if previous is not None and not scene_differs(frame, previous):
                raise AssertionError("screenshot %d shows the same frame as the one before" % (shot + 1))
            previous = frame
        window.key_up("space")

    def close(self):
        _, seconds = self.game.close()
        self.game.assert_clean_exit()
        cores = glob.glob(os.path.join(self.game.cwd, "core*"))
        if cores:
            raise AssertionError("the game left a core dump: %s" % ", ".join(cores))
        return seconds

    def check_fault_took_effect(self):
        said = self.game.program.output()
        if self.fault == "no-phonon-backend" and "backend plugin could not be loaded" not in said:
            raise AssertionError("the game found a Phonon back end after all")
        # The effects stay silent without a word; the music's player says it.
        if self.fault == "no-audio-server" and "PulseAudio server connection failure" not in said:
            raise AssertionError("the game reached an audio server after all")

    def show_logs(self):
        for path in sorted(glob.glob(os.path.join(self.session.log_folder, "*.log"))):
            with open(path, errors="replace") as log:
                lines = log.readlines()[-15:]
            print("--- last lines of %s" % path)
            print("".join(lines), end="")


def main():
    fault, level = sys.argv[1], int(sys.argv[2])
    if fault == "no-phonon-backend" and subprocess.run(
            ["unshare", "--mount", "true"], stderr=subprocess.DEVNULL).returncode != 0:
        print("SKIP: this machine allows no private mount namespace to hide the Phonon back end in"
              " (in a chroot, unshare --mount needs the root to be a mount point: bind it onto itself)")
        return SKIPPED
    run = Run(fault, level, Artefacts.for_test("fault_%s_level%d" % (fault, level)))
    try:
        run.play()
        seconds = run.close()
        run.check_fault_took_effect()
    except AssertionError as failure:
        print("FAIL: %s on level %d: %s" % (fault, level, failure))
        run.session.stop()
        run.show_logs()
        return 1
    finally:
        run.session.stop()
    # The copied sounds are only worth keeping for a run that failed.
    shutil.rmtree(os.path.join(run.game.cwd, "Sfx"), ignore_errors=True)
    print("PASS: %s on level %d: frames kept coming with the HUD, and the game ended cleanly %.2f s after "
          "its window was closed" % (fault, level, seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
