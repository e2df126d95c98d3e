# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sound as it leaves the game: recorded from a PulseAudio null sink the game plays into.

The game is run twice on level 3, whose music starts quietly: once only listening and
once pressing Space shortly after the music starts, so the second recording can be
held against the first at the same moment of the music."""

import os
import time
import unittest

from harness.artefacts import Artefacts
from harness.game import GameSession
from harness.audio import correlation, decoded, envelope, levels, onset
from harness.levels import all_levels
from harness.process import sleep_until
from harness.readers import project_root

LEVEL = 3
# The Phonon back end the set-up installs, the player it drives and that player's
# PulseAudio output, as the start of their file names. The back end's file is
# phonon_vlc.so, or phonon_vlc_qt5.so and phonon_vlc_qt6.so where Phonon is built
# for both Qts.
MUSIC_BACK_END_LIBRARIES = ("phonon_vlc", "libvlc.so.", "libpulse_plugin.so")
MENU_SECONDS = 2.0
MENU_FIRE_AT = 1.0
# Well inside the quiet first second of the level's music.
FIRE_INTO_MUSIC = 0.4
FIRE_HOLD_SECONDS = 0.15
LISTEN_AFTER_START = 4.0
RECORD_SECONDS = MENU_SECONDS + LISTEN_AFTER_START + 0.5
# A window's edges are kept this far from the clicks that bound it.
MARGIN = 0.1
SILENT_DB = -90.0
AUDIBLE_DB = -40.0
ONSET_DB = -60.0
ONSET_STEP = 0.01
MUSIC_START_SECONDS = 1.5
MUSIC_WINDOW = 2.0
# The music is compared with the track itself over its first seconds, 50 ms at a time.
ENVELOPE_STEP = 0.05
ENVELOPE_WINDOWS = 40
TRACK_MIN_CORRELATION = 0.9
# The fire sounds last under a second and start at once.
FIRE_WINDOW = 0.3
FIRE_MIN_RISE_DB = 6.0
# Later, with the fire sound over, both recordings hold the same music.
SAME_MUSIC_FROM = 0.8
SAME_MUSIC_WINDOW = 0.7
SAME_MUSIC_MAX_DB = 2.0


class Run:
    """One recorded game: where its moments fall in its recording."""

    def __init__(self, recording, menu_at, menu_fire_at, start_at, fire_at, wav, libraries):
        self.data = recording.data
        self.libraries = libraries
        self.wav = wav
        self.menu = recording.seconds_at(menu_at)
        self.menu_fire = recording.seconds_at(menu_fire_at)
        self.start = recording.seconds_at(start_at)
        self.fire = recording.seconds_at(fire_at) if fire_at is not None else None
        self.music_onset = onset(self.data, self.start, ONSET_DB, ONSET_STEP)


class SoundTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Each game plays into a null sink of its own; without a working audio stack
        # the tests fail: nothing here may pass unheard.
        cls.artefacts = Artefacts.for_test("sound")
        cls.listening = cls._record("music-only", fire=False)
        cls.firing = cls._record("with-fire", fire=True)

    @classmethod
    def _record(cls, name, fire):
        with GameSession(cls.artefacts, name, audio=True) as game:
            # Recording from the menu on: a recorder that joins the sink while the music
            # plays changes the sink's latency, and the music stalls for about a second.
            recording = game.session.record(RECORD_SECONDS)
            menu_at = time.monotonic()
            time.sleep(MENU_FIRE_AT)
            menu_fire_at = time.monotonic()
            game.window.hold_key("space", FIRE_HOLD_SECONDS)
            sleep_until(menu_at + MENU_SECONDS)
            start_at = time.monotonic()
            game.choose_band(LEVEL)
            fire_at = None
            if fire:
                music = recording.wait_for_sound(recording.seconds_at(start_at), ONSET_DB, ONSET_STEP,
                                                 MUSIC_START_SECONDS, "the level's music to start")
                sleep_until(recording.origin + music + FIRE_INTO_MUSIC)
                fire_at = time.monotonic()
                game.window.hold_key("space", FIRE_HOLD_SECONDS)
            sleep_until(start_at + LISTEN_AFTER_START)
            recording.finish(RECORD_SECONDS)
            game.shot("end-of-recording")
            libraries = game.program.loaded_libraries()
        wav = recording.save_wav(cls.artefacts.path(name + ".wav"))
        return Run(recording, menu_at, menu_fire_at, start_at, fire_at, wav, libraries)

    def _levels(self, run, start, length, what):
        heard = levels(run.data, start, length)
        print("%s: %s from %.2f s for %.2f s: RMS %.1f dB, peak %.1f dB"
              % (os.path.basename(run.wav), what, start, length, heard["rms"], heard["peak"]))
        return heard

    def test_menu_is_silent(self):
        # No sound before a level starts, not even for Space pressed on the menu.
        for run in (self.listening, self.firing):
            with self.subTest(run.wav):
                self.assertLess(run.menu_fire, run.start)
                measured = self._levels(run, run.menu + MARGIN, run.start - run.menu - 2 * MARGIN, "menu")
                self.assertLessEqual(measured["peak"], SILENT_DB)

    def test_level_music_is_audible(self):
        run = self.listening
        self.assertIsNotNone(run.music_onset, "no music after the level started")
        print("music starts %.0f ms after the press" % (1000 * (run.music_onset - run.start)))
        self.assertLess(run.music_onset - run.start, MUSIC_START_SECONDS)
        measured = self._levels(run, run.music_onset + MARGIN, MUSIC_WINDOW, "music")
        self.assertGreater(measured["rms"], AUDIBLE_DB)

    def test_music_plays_through_the_vlc_back_end(self):
        for library in MUSIC_BACK_END_LIBRARIES:
            self.assertTrue(any(name.startswith(library) for name in self.listening.libraries),
                            "the game has not loaded %s" % library)

    def test_music_is_the_levels_own_track(self):
        # The loudness over the first two seconds follows the level's track, not another one.
        run = self.listening
        self.assertIsNotNone(run.music_onset, "no music after the level started")
        heard = envelope(run.data, run.music_onset, ENVELOPE_WINDOWS, ENVELOPE_STEP)
        likeness = {}
        for level in all_levels():
            track = decoded(os.path.join(project_root(), "Sfx", level.music), ENVELOPE_STEP * (ENVELOPE_WINDOWS + 2))
            track_onset = onset(track, 0.0, ONSET_DB, ONSET_STEP)
            likeness[level.number] = correlation(heard, envelope(track, track_onset, ENVELOPE_WINDOWS, ENVELOPE_STEP))
        print("loudness correlation with each level's track:", {k: round(v, 3) for k, v in likeness.items()})
        self.assertEqual(max(likeness, key=likeness.get), LEVEL)
        self.assertGreaterEqual(likeness[LEVEL], TRACK_MIN_CORRELATION)

    def test_space_adds_the_fire_sound(self):
        quiet, loud = self.listening, self.firing
        self.assertIsNotNone(quiet.music_onset, "no music in the listening run")
        self.assertIsNotNone(loud.music_onset, "no music in the firing run")
        into_music = loud.fire - loud.music_onset
        music_only = self._levels(quiet, quiet.music_onset + into_music, FIRE_WINDOW, "music alone")
        with_fire = self._levels(loud, loud.fire, FIRE_WINDOW, "music and fire")
        print("Space adds %.1f dB" % (with_fire["rms"] - music_only["rms"]))
        self.assertGreaterEqual(with_fire["rms"] - music_only["rms"], FIRE_MIN_RISE_DB)
        # Once the fire sound is over the runs hold the same music, so the comparison was fair.
        later_quiet = self._levels(quiet, quiet.music_onset + into_music + SAME_MUSIC_FROM, SAME_MUSIC_WINDOW,
                                   "music alone, later")
        later_loud = self._levels(loud, loud.fire + SAME_MUSIC_FROM, SAME_MUSIC_WINDOW,
                                  "music after the fire")
        self.assertLessEqual(abs(later_loud["rms"] - later_quiet["rms"]), SAME_MUSIC_MAX_DB)


if __name__ == "__main__":
    unittest.main(verbosity=2)
