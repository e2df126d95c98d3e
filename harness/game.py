# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game as a player sees it: one running program on a session, its window, and
what its pictures show."""

import os
import shutil
import sys
import time

from .geometry import TITLE, band_press, label_to_window
from .levels import facts, level as level_row
from .private_session import Session
from .process import wait_until
from .readers import find_sprite, picture, project_root, scene_of, shown_level, shows_menu

# The built program, set by each suite's CMake registration.
GAME_VARIABLE = "AEROLUME_GAME"
MOVE_SETTLE_SECONDS = 0.2
# A held key moves the hero once a tick. A busy machine may delay ticks, so a
# hold may give fewer, but never more than it lasts plus the keys' own latency.
LEAST_TICK_SHARE = 0.7
LATENCY_TICKS = 2
WINDOW_START_SECONDS = 20.0
SCREEN_CHANGE_SECONDS = 10.0
SCREEN_POLL_SECONDS = 0.2
EXIT_SECONDS = 15.0
# How much of the end of a game's output a failure shows.
OUTPUT_SHOWN = 2000


def hero_start():
    """Where the hero's top-left corner is steered when a level starts."""
    return tuple(facts()["hero"]["start"])


def bob_amplitude():
    """How far the hero is drawn above and below where it is steered."""
    return facts()["hero"]["bobAmplitude"]


def tick_seconds():
    """The game's tick, which every timer of the game runs at."""
    return facts()["tickMilliseconds"] / 1000


class LevelEnded(AssertionError):
    """The level was no longer in play on a scene a test took to watch the hero: a lost
    level's fly-off and the screens after it move the hero by themselves, whatever keys
    are held."""


def built_game():
    return os.environ[GAME_VARIABLE]


def travel_range(level, seconds, slack=0):
    """The least and the most pixels the hero may travel while a key is held `seconds`."""
    ticks = seconds / tick_seconds()
    speed = level_row(level).hero_speed
    return speed * ticks * LEAST_TICK_SHARE - slack, speed * (ticks + LATENCY_TICKS) + slack


def play_folder(folder, sfx_from=None):
    """A working folder for the game; with sfx_from, a copy of that folder as its ./Sfx,
    which a test may then damage. Returns the folder."""
    os.makedirs(folder, exist_ok=True)
    if sfx_from is not None:
        shutil.copytree(sfx_from, os.path.join(folder, "Sfx"))
    return folder


class Game:
    """The game started on a session: its program (a harness.process.Program), its window
    (a harness.xdesktop.Window), and screenshots kept as artefacts.

    By default the built game starts in the source tree, where ./Sfx is, as a player
    starts it from an unpacked tree; command, cwd and env choose otherwise."""

    def __init__(self, session, artefacts, name="game", command=None, cwd=None, env=None):
        self.session = session
        self.artefacts = artefacts
        self.name = name
        self.command = command or [built_game()]
        self.cwd = cwd or project_root()
        self.extra_env = env or {}
        self.program = None
        self.window = None

    def start(self, wait_for_menu=True):
        """Starts the program and waits for its window (with the focus, when a window
        manager gives it) and, unless told not to, for the menu."""
        self.program = self.session.start_program(self.command, self.name, cwd=self.cwd, env=self.extra_env)
        self.window = self.session.desktop.find_window(TITLE, WINDOW_START_SECONDS, unless=self.assert_running)
        if not self.session.window_manager:
            self.window.focus()
        wait_until(self.window.has_focus, WINDOW_START_SECONDS, "the game window to get the focus")
        if wait_for_menu:
            self.wait_for_scene(shows_menu, "the menu", WINDOW_START_SECONDS)
        return self

    @property
    def desktop(self):
        return self.session.desktop

    def assert_running(self):
        if not self.program.running():
            raise AssertionError("the game exited with status %d; it said:\n%s"
                                 % (self.program.returncode, self._last_output()))

    def _last_output(self):
        """The end of what the game has printed, for a failure's message."""
        return self.program.output()[-OUTPUT_SHOWN:]

    def still_running(self):
        return self.program.running()

    def shot(self, label):
        """A screenshot of the whole window, kept as an artefact."""
        self.assert_running()
        image = self.window.screenshot()
        self.artefacts.keep(image, "%s-%s" % (self.name, label))
        return image

    def scene(self, label):
        return scene_of(self.shot(label))

    def wait_for_scene(self, condition, what, timeout=SCREEN_CHANGE_SECONDS, interval=SCREEN_POLL_SECONDS):
        """The first scene for which condition(scene) is true."""
        def check():
            scene = self.scene("waiting-" + what.replace(" ", "-"))
            return scene if condition(scene) else None
        return wait_until(check, timeout, what, interval)

    def press_label(self, x, y, button=1):
        """A click at (x, y) of the label that shows the scene."""
        self.window.click(*label_to_window(x, y), button)

    def choose_band(self, level):
        self.window.click(*band_press(level))

    def start_level(self, level):
        """Chooses the level's band on the menu and waits for its first frame; returns that scene."""
        self.choose_band(level)
        return self.wait_for_scene(lambda scene: shown_level(scene) == level, "level %d to start" % level)

    def hero_at(self, scene, level):
        """The drawn top-left corner of the hero, found by its picture, or None."""
        return find_sprite(scene, picture(level_row(level).hero_picture))

    def find_hero(self, level, label):
        """The hero's drawn corner on a new scene, which must show the level in play."""
        scene = self.scene(label)
        if shown_level(scene) != level:
            raise LevelEnded("level %d was no longer in play (%s)" % (level, label))
        hero = self.hero_at(scene, level)
        if hero is None:
            raise AssertionError("the level-%d hero is not on the scene (%s)" % (level, label))
        return hero

    def hero_travel(self, level, key, seconds):
        """The hero's drawn corner before and after holding a key for `seconds`."""
        before = self.find_hero(level, "before-" + key)
        self.window.hold_key(key, seconds)
        # The drawn position follows the hero on the next bobbing tick.
        time.sleep(MOVE_SETTLE_SECONDS)
        return before, self.find_hero(level, "after-" + key)

    def close(self, timeout=EXIT_SECONDS):
        """Closes the window as a player does (the window manager's close, as alt+F4 asks)
        and waits for the program to end by itself; returns its exit status and the seconds
        it took. A game still running after `timeout` is stopped (SIGTERM, then SIGKILL), and
        that forced end is an AssertionError: a player's close must end the game."""
        self.window.close()
        try:
            return self.program.wait_for_exit(timeout)
        except AssertionError:
            code = self.program.stop()
            raise AssertionError("the game did not end within %.0f s of its window's close, so the harness "
                                 "stopped it (status %d); it said:\n%s"
                                 % (timeout, code, self._last_output()))

    def finish(self, timeout=EXIT_SECONDS):
        """Ends a game the test is done with as a player does, unless it has ended already,
        and fails on anything but a clean end: exit status 0 and no sanitizer report.
        Returns the seconds the close took (None for a game that had ended before)."""
        seconds = self.close(timeout)[1] if self.program.running() else None
        self.assert_clean_exit()
        return seconds

    def assert_clean_exit(self, status=0):
        """AssertionError unless the game has ended with `status` (0, or for a game that a
        termination request ended, after its teardown, the negative signal) and no sanitizer
        report; a report (which also sets the status) is named first. When LeakSanitizer's
        own check at exit broke down and nothing was reported, that is said, not failed: the
        game showed no fault, and its leaks went unchecked this once."""
        report = self.program.sanitizer_report()
        if report is not None:
            raise AssertionError("a sanitizer reported a fault as the game ran or ended (status %d): %s\n"
                                 "the end of what it said:\n%s"
                                 % (self.program.returncode, report, self._last_output()))
        if self.program.returncode != status and self.program.leak_check_broke():
            print("%s: LeakSanitizer's check at exit broke down (status %d), so this game's leaks went "
                  "unchecked" % (self.name, self.program.returncode), file=sys.stderr)
            return
        if self.program.returncode != status:
            raise AssertionError("the game ended with status %d, not %d; it said:\n%s"
                                 % (self.program.returncode, status, self._last_output()))


class GameSession:
    """A session of its own (see harness.private_session.Session) with the game started
    on it, from its menu on; a context manager that gives the Game. The session's logs and
    the game's log go to the artefact sub-folder `name`-desktop. Without `audio` the game
    reaches no audio server, and its music player runs through its tracks without decoding
    them in real time; a test that listens asks for the null sink.

    At the end the game is closed as a player closes it (Game.finish): a game that does
    not end by itself, ends with a status other than 0 or with a sanitizer report fails
    the block. When the block has failed already, that is added to its failure as a note."""

    def __init__(self, artefacts, name="game", key_repeat=False, audio=False, window_manager=True,
                 exit_seconds=EXIT_SECONDS, **game_options):
        self.session = Session(artefacts.folder_for(name + "-desktop"), audio=audio, key_repeat=key_repeat,
                               window_manager=window_manager)
        self.game = Game(self.session, artefacts, name, **game_options)
        self.exit_seconds = exit_seconds

    def __enter__(self):
        self.session.start()
        try:
            self.game.start()
        except BaseException:
            self.session.stop()
            raise
        return self.game

    def __exit__(self, _type, failure, _traceback):
        try:
            self.game.finish(self.exit_seconds)
        except AssertionError as ending:
            if failure is None:
                raise
            failure.add_note("Then, at the end of the game: %s" % ending)
        finally:
            self.session.stop()
        return False
