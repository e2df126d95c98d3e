# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Held keys with the X server's auto-repeat on, on an idle machine and with every
core busy: one fire sound per press, the beam on all along, and the hero as fast as
with repeat off.

The load is this test's own: one bounded busy loop per core, ended by the test.
The fire sound is counted in a recording of the game's private null sink. So that
every fire sound stands out on its own, the game plays from a scratch copy of its
sounds in which the fire sound is a short click and the music and the vanishing
sound are gone (a missing sound plays nothing).

The unit tests check the pairing of a repeat's halves and the steps made up for
them on a clock set by hand; the loaded travel here is where that is confirmed
in real time, against a hold without repeat on the same machine under the same
load."""

import contextlib
import os
import statistics
import time
import unittest
import wave

import numpy

from harness.artefacts import Artefacts
from harness.audio import BYTES_PER_SECOND, SAMPLE_RATE, SAMPLE_TYPE, envelope
from harness.game import MOVE_SETTLE_SECONDS, GameSession, LevelEnded, play_folder
from harness.levels import level
from harness.load import CpuLoad
from harness.readers import hero_edges, picture_beam_copies, project_root, shown_level

# A busy loop ends by itself after this long, should the test never end it.
LOAD_MAX_SECONDS = 150

FIRE_LEVEL = 1
# Shared by every level, so not in the level table.
VANISH_SOUND = "Vanish.wav"
CLICK_SECONDS = 0.010
CLICK_HERTZ = 1000
CLICK_AMPLITUDE = 16000
# Long against the server's repeat delay (660 ms) and rate (25 a second).
FIRE_HOLD_SECONDS = 20.0
TAPS = 3
TAP_GAP_SECONDS = 0.6
RECORD_MARGIN_SECONDS = 1.5
BEAM_LOOKS = 6
# Sound is counted in windows this long; a click is one or more loud windows after
# at least this many quiet ones.
COUNT_WINDOW_SECONDS = 0.0025
QUIET_WINDOWS_BEFORE_CLICK = 4
LOUD_DB = -30.0

TRAVEL_LEVEL = 2
TRAVEL_KEY = "Right"
TRAVEL_HOLD_SECONDS = 1.2
# Holding the other way this long brings the hero to the scene's left bound.
RETURN_KEY = "Left"
RETURN_HOLD_SECONDS = 2.0
HOLDS_PER_SETTING = 2
# Each game plays the level for about 20 s.
TRAVEL_GAMES_AT_MOST = 3


LOADS = (("idle", contextlib.nullcontext), ("loaded", lambda: CpuLoad(seconds=LOAD_MAX_SECONDS)))


def write_click(path):
    """A 16-bit mono WAV file holding one short tone burst."""
    moments = numpy.arange(int(CLICK_SECONDS * SAMPLE_RATE)) / SAMPLE_RATE
    samples = (CLICK_AMPLITUDE * numpy.sin(2 * numpy.pi * CLICK_HERTZ * moments)).astype(SAMPLE_TYPE)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(samples.tobytes())


def click_count(data):
    """How many separate clicks a recording holds."""
    windows = int(len(data) / BYTES_PER_SECOND / COUNT_WINDOW_SECONDS)
    clicks = 0
    quiet = QUIET_WINDOWS_BEFORE_CLICK
    for level_db in envelope(data, 0.0, windows, COUNT_WINDOW_SECONDS):
        loud = level_db > LOUD_DB
        if loud and quiet >= QUIET_WINDOWS_BEFORE_CLICK:
            clicks += 1
        quiet = 0 if loud else quiet + 1
    return clicks


class HeldKeysUnderLoadTest(unittest.TestCase):
    """Each test plays games of its own, each on a desktop of its own, from one scratch copy of the sounds."""

    @classmethod
    def setUpClass(cls):
        cls.artefacts = Artefacts.for_test("held_keys_under_load")
        cls.sounds = play_folder(cls.artefacts.folder_for("play"), os.path.join(project_root(), "Sfx"))
        sfx = os.path.join(cls.sounds, "Sfx")
        for name in (level(FIRE_LEVEL).music, VANISH_SOUND):
            os.remove(os.path.join(sfx, name))
        write_click(os.path.join(sfx, level(FIRE_LEVEL).fire_sound))

    def _repeating_game(self, name, audio=False):
        return GameSession(self.artefacts, name, key_repeat=True, audio=audio, cwd=self.sounds)

    def test_held_space_plays_one_fire_sound(self):
        for load_name, load in LOADS:
            with self.subTest(load=load_name), self._repeating_game("fire-" + load_name, audio=True) as game, load():
                self.assertTrue(game.desktop.key_repeat_is_on(), "xset could not switch key repeat on")
                game.start_level(FIRE_LEVEL)
                seconds = FIRE_HOLD_SECONDS + TAPS * TAP_GAP_SECONDS + 2 * RECORD_MARGIN_SECONDS
                recording = game.session.record(seconds)
                time.sleep(RECORD_MARGIN_SECONDS)
                for tap in range(TAPS):
                    game.window.tap_key("space")
                    time.sleep(TAP_GAP_SECONDS)
                shown, _ = self._beam_copies(game, game.scene("%s-after-taps" % load_name))
                beam_looks = self._hold_space(game, load_name)
                recording.finish(seconds + RECORD_MARGIN_SECONDS)
                recording.save_wav(self.artefacts.path("fire-%s.wav" % load_name))
                clicks = click_count(recording.data)
                print("%s: %d fire sounds for Space tapped %d times, then held %.0f s with repeat on"
                      % (load_name, clicks, TAPS, FIRE_HOLD_SECONDS))
                self.assertEqual(clicks, TAPS + 1, "one fire sound for each tap and one for the hold")
                self.assertEqual(shown, 0, "beam pictures left after the last tap")
                self.assertTrue(beam_looks, "the level ended before the beam could be seen")
                for moment, shown, places in beam_looks:
                    self.assertEqual(shown, places, "beam pictures missing %.1f s into the hold" % moment)

    def _hold_space(self, game, load_name):
        """Holds Space, looking at the beam now and then while the level is in play;
        returns (seconds into the hold, beam pictures shown, places for them) of each look."""
        looks = []
        game.window.key_down("space")
        pressed_at = time.monotonic()
        try:
            for look in range(1, BEAM_LOOKS + 1):
                time.sleep(max(0.0, pressed_at + look * FIRE_HOLD_SECONDS / (BEAM_LOOKS + 1) - time.monotonic()))
                scene = game.scene("%s-held-%d" % (load_name, look))
                # A wave that gets by ends the level; its fly-off tells nothing about keys.
                if shown_level(scene) != FIRE_LEVEL:
                    break
                looks.append((time.monotonic() - pressed_at,) + self._beam_copies(game, scene))
            time.sleep(max(0.0, pressed_at + FIRE_HOLD_SECONDS - time.monotonic()))
        finally:
            game.window.key_up("space")
        return looks

    def _beam_copies(self, game, scene):
        hero = game.hero_at(scene, FIRE_LEVEL)
        self.assertIsNotNone(hero, "hero not found")
        return picture_beam_copies(scene, FIRE_LEVEL, *hero_edges(FIRE_LEVEL, hero))

    def test_held_arrow_travels_as_far_as_without_repeat(self):
        for load_name, load in LOADS:
            with self.subTest(load=load_name):
                travels = self._travels(load_name, load)
                print("%s: %s held %.1f s: %s px without repeat, %s px with repeat"
                      % (load_name, TRAVEL_KEY, TRAVEL_HOLD_SECONDS, travels[False], travels[True]))
                self.assertGreater(min(travels[False]), 0, "the hero did not move")
                # A repeat taken for a release and a press restarts the move timer and
                # costs a step; the holds themselves, timed by xdotool on a busy
                # machine, may differ by a step too.
                difference = statistics.mean(travels[True]) - statistics.mean(travels[False])
                self.assertLessEqual(abs(difference), level(TRAVEL_LEVEL).hero_speed,
                                     "the repeated key moved the hero more or less far than the plain one")

    def _travels(self, load_name, load):
        """The pixels each hold moved the hero, by whether the server repeated the key.

        Escaped foes cost health all the while, and a level lost during a hold flies
        the hero off to the right by itself. A round whose level ended is played again
        in a new game, which starts with full health."""
        travels = {False: [], True: []}
        for game_number in range(1, TRAVEL_GAMES_AT_MOST + 1):
            name = "travel-%s-%d" % (load_name, game_number)
            try:
                with self._repeating_game(name) as game, load():
                    game.start_level(TRAVEL_LEVEL)
                    game.window.hold_key(RETURN_KEY, RETURN_HOLD_SECONDS)
                    while len(travels[True]) < HOLDS_PER_SETTING:
                        for repeat, travelled in self._travel_round(game).items():
                            travels[repeat].append(travelled)
                    return travels
            except LevelEnded as ended:
                print("%s: %s; the round is played again in a new game" % (name, ended))
        self.fail("the level ended in each of %d games before the holds were done" % TRAVEL_GAMES_AT_MOST)

    def _travel_round(self, game):
        """One hold without and one with repeat, each from the scene's left bound."""
        travelled = {}
        for repeat in (False, True):
            game.desktop.set_key_repeat(repeat)
            before, after = game.hero_travel(TRAVEL_LEVEL, TRAVEL_KEY, TRAVEL_HOLD_SECONDS)
            travelled[repeat] = after[0] - before[0]
            game.window.hold_key(RETURN_KEY, RETURN_HOLD_SECONDS)
            time.sleep(MOVE_SETTLE_SECONDS)
        return travelled

if __name__ == "__main__":
    unittest.main(verbosity=2)
