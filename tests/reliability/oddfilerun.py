# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays level 1 of the real game with a special file in place of its sound effects
or of its track, and once with its sounds whole to compare with.

    oddfilerun.py KIND ROLE    (AEROLUME_GAME, AEROLUME_ROOT, AEROLUME_ARTEFACTS set)

KIND: fifo, folder, unreadable, link-to-dev-zero, sparse-wav, dangling-link.
ROLE: effect (the fire and the vanishing sound) or track (the level's music).

Both runs play from a scratch copy of Sfx/ with Space held. The game must show
its level, keep painting frames at the pace of the whole run, stay within a few
megabytes of the whole run's peak memory, hold no special file open, and end
cleanly within the whole run's closing time plus a little after its window is
closed. A file without read permission means nothing to root, so that kind runs
the game, both times, as an unprivileged user (without an audio server, which
that user cannot reach)."""

import os
import shutil
import stat
import struct
import sys
import time

from harness.artefacts import Artefacts
from harness.game import Game, built_game, play_folder, tick_seconds
from harness.levels import level
from harness.readers import outline_faults, picture, project_root, shown_level
from harness.private_session import Session

LEVEL = 1
# Shared by every level, so not in the level table.
VANISH_SOUND = "Vanish.wav"
ROLES = ("effect", "track")
LEVEL_START_SECONDS = 10.0
PLAY_SECONDS = 3.0
# Where runs of pixels of the scenery's flowers are taken to locate its scroll.
OFFSET_ROWS = range(600, 640, 4)
OFFSET_COLUMNS = range(40, 1000, 120)
OFFSET_RUN = 16
# Frames keep coming when at least this share of the ticks of the time played
# shows one; a machine busy with other tests may delay some.
LEAST_FRAME_SHARE = 0.5
MEMORY_SLACK_KIB = 8 * 1024
EXIT_SLACK_SECONDS = 2.0
SPARSE_BYTES = 3 << 30
UNPRIVILEGED = "65534"


def sparse_wav(path):
    """A WAV file of 3 GiB whose headers are in order and whose data, zeros, is never stored."""
    data_bytes = SPARSE_BYTES - 44
    header = (b"RIFF" + struct.pack("<I", SPARSE_BYTES - 8) + b"WAVEfmt "
              + struct.pack("<IHHIIHH", 16, 1, 2, 44100, 44100 * 4, 4, 16) + b"data" + struct.pack("<I", data_bytes))
    with open(path, "wb") as wav:
        wav.write(header)
        wav.truncate(SPARSE_BYTES)


KINDS = {
    "fifo": os.mkfifo,
    "folder": os.mkdir,
    "unreadable": None,
    "link-to-dev-zero": lambda path: os.symlink("/dev/zero", path),
    "sparse-wav": sparse_wav,
    "dangling-link": lambda path: os.symlink(path + ".gone", path),
}


def put_in_place(kind, path):
    if kind == "unreadable":
        os.chmod(path, 0)
        return
    os.remove(path)
    KINDS[kind](path)


def _places(run, row_twice, width):
    """The columns of a row at which a run of pixels starts, the row taken as a ring."""
    places = []
    at = row_twice.find(run)
    while 0 <= at < 3 * width:
        if at % 3 == 0:
            places.append(at // 3)
        at = row_twice.find(run, at + 1)
    return places


def scroll_offset(scene, scenery):
    """How far the scenery has scrolled, in pixels modulo its width, or None: told by
    runs of the flowery bottom rows that the scenery shows at one place only."""
    votes = {}
    for y in OFFSET_ROWS:
        row_twice = scenery.row_bytes(y) * 2
        for x in OFFSET_COLUMNS:
            places = _places(scene.row_bytes(y, x, OFFSET_RUN), row_twice, scenery.width)
            if len(places) == 1:
                offset = (places[0] - x) % scenery.width
                votes[offset] = votes.get(offset, 0) + 1
    return max(votes, key=votes.get) if votes else None


class Play:
    """One game on a session of its own, from its start to its end."""

    def __init__(self, artefacts, name, kind, role):
        self.name = name
        self.kind = kind
        self.role = role
        self.unprivileged = kind == "unreadable"
        self.artefacts = artefacts
        self.session = Session(artefacts.folder_for(name + "-desktop"), audio=not self.unprivileged)
        self.folder = None

    def prepare(self, damaged):
        self.folder = play_folder(self.artefacts.path(self.name + "-play"),
                                  sfx_from=os.path.join(project_root(), "Sfx"))
        self.forbidden = set()
        if not damaged:
            return
        sounds = (level(LEVEL).fire_sound, VANISH_SOUND) if self.role == "effect" else (level(LEVEL).music,)
        for sound in sounds:
            path = os.path.join(self.folder, "Sfx", sound)
            put_in_place(self.kind, path)
            # What the game must never hold open: whatever is not a regular file.
            if os.path.exists(path) and not stat.S_ISREG(os.stat(path).st_mode):
                self.forbidden.add(os.path.realpath(path))

    def command_and_env(self):
        if not self.unprivileged:
            return [built_game()], {}
        home = self.artefacts.folder_for(self.name + "-home")
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, exist_ok=True)
        for folder in (home, runtime):
            os.chown(folder, int(UNPRIVILEGED), int(UNPRIVILEGED))
        os.chmod(runtime, 0o700)
        command = ["setpriv", "--reuid=" + UNPRIVILEGED, "--regid=" + UNPRIVILEGED, "--clear-groups", built_game()]
        return command, {"HOME": home, "XDG_RUNTIME_DIR": runtime}

    def run(self):
        """Plays; returns what was seen: frames and seconds between two looks, peak memory
        in KiB, special files held open and the seconds the game took to end."""
        with self.session:
            command, env = self.command_and_env()
            game = Game(self.session, self.artefacts, self.name, command=command, cwd=self.folder, env=env)
            game.start()
            if self.unprivileged and game.program.uid() != int(UNPRIVILEGED):
                raise AssertionError("%s: the game does not run as the unprivileged user" % self.name)
            game.choose_band(LEVEL)
            first = game.wait_for_scene(lambda scene: shown_level(scene) == LEVEL, "level %d to start" % LEVEL,
                                        LEVEL_START_SECONDS)
            first_at = time.monotonic()
            game.window.key_down("space")
            time.sleep(PLAY_SECONDS)
            last = game.scene("after-play")
            last_at = time.monotonic()
            game.window.key_up("space")
            faults = outline_faults(last)
            if faults:
                raise AssertionError("%s: no health bar after %.0f s of play: %d outline pixels off"
                                     % (self.name, PLAY_SECONDS, len(faults)))
            scenery = picture(level(LEVEL).scenery_picture)
            offsets = scroll_offset(first, scenery), scroll_offset(last, scenery)
            if None in offsets:
                raise AssertionError("%s: the scenery's scroll cannot be read: %r" % (self.name, offsets))
            frames = ((offsets[1] - offsets[0]) % scenery.width) 
            memory = game.program.memory_kib()["VmHWM"]
            held = self.special_files_held(game.program.open_files())
            _, seconds = game.close()
            game.assert_clean_exit()
        return {"frames": frames, "seconds": last_at - first_at, "VmHWM": memory, "held": held, "exit": seconds}

    def special_files_held(self, open_files):
        return sorted(self.forbidden & set(open_files))


def main():
    kind, role = sys.argv[1], sys.argv[2]
    if kind not in KINDS or role not in ROLES:
        print(__doc__)
        return 2
    artefacts = Artefacts.for_test("special_%s_%s" % (kind, role))
    seen = {}
    try:
        for name, damaged in (("whole", False), ("damaged", True)):
            play = Play(artefacts, name, kind, role)
            play.prepare(damaged)
            seen[name] = play.run()
            print("%s run: %d frames in %.2f s, VmHWM %d KiB, closed in %.2f s"
                  % (name, seen[name]["frames"], seen[name]["seconds"], seen[name]["VmHWM"], seen[name]["exit"]))
    except AssertionError as failure:
        print("FAIL: %s in place of the %s: %s" % (kind, role, failure))
        return 1
    finally:
        for name in ("whole", "damaged"):
            shutil.rmtree(artefacts.path(name + "-play"), ignore_errors=True)
    whole, damaged = seen["whole"], seen["damaged"]
    problems = []
    for name, run in seen.items():
        least_frames = LEAST_FRAME_SHARE * run["seconds"] / tick_seconds()
        if run["frames"] < least_frames:
            problems.append("%d frames in the %s run, fewer than %.0f" % (run["frames"], name, least_frames))
    if damaged["VmHWM"] > whole["VmHWM"] + MEMORY_SLACK_KIB:
        problems.append("peak memory %d KiB against %d KiB" % (damaged["VmHWM"], whole["VmHWM"]))
    if damaged["held"]:
        problems.append("holds open %s" % ", ".join(damaged["held"]))
    if damaged["exit"] > whole["exit"] + EXIT_SLACK_SECONDS:
        problems.append("took %.2f s to end against %.2f s" % (damaged["exit"], whole["exit"]))
    if problems:
        print("FAIL: %s in place of the %s: %s" % (kind, role, "; ".join(problems)))
        return 1
    print("PASS: %s in place of the %s: the level played on, %+d KiB peak memory, ended %.2f s after closing"
          % (kind, role, damaged["VmHWM"] - whole["VmHWM"], damaged["exit"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
