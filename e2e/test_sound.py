# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sound as it leaves the game: recorded from a PulseAudio null sink the game plays into.

The game is run twice on level 3, whose music starts quietly: once only listening and
once pressing Space shortly after the music starts, so the second recording can be
held against the first at the same moment of the music.

Each effect file is then played alone, as level 1's fire sound in a folder without
music, and its recording held against the file sample by sample: once whole, and once
pressed again while it plays."""

import os
import shutil
import time
import unittest

import numpy

from harness.artefacts import Artefacts
from harness.game import GameSession, play_folder
from harness.audio import (CHANNELS, SAMPLE_RATE, SAMPLE_TYPE, correlation, decoded, envelope, levels, onset)
from harness.levels import all_levels, level as level_row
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


# How the desktop's mixer is to show the game's streams: all under the game's name and
# icon, the effects as a program's events, the music under its track's name.
APPLICATION_NAME = "Aerolume"
ICON_NAME = "io.github.aerolume.Aerolume"
EFFECT_ROLE = "event"


class Run:
    """One recorded game: where its moments fall in its recording."""

    def __init__(self, recording, menu_at, menu_fire_at, start_at, fire_at, wav, libraries, streams, output):
        self.data = recording.data
        self.output = output
        self.libraries = libraries
        self.streams = streams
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
            streams = [stream for stream in game.session.pulse.sink_inputs()
                       if stream.get("application.process.id") == str(game.program.pid)]
            sleep_until(start_at + LISTEN_AFTER_START)
            recording.finish(RECORD_SECONDS)
            game.shot("end-of-recording")
            libraries = game.program.loaded_libraries()
        wav = recording.save_wav(cls.artefacts.path(name + ".wav"))
        return Run(recording, menu_at, menu_fire_at, start_at, fire_at, wav, libraries, streams,
                   game.program.output())

    def _levels(self, run, start, length, what):
        heard = levels(run.data, start, length)
        print("%s: %s from %.2f s for %.2f s: RMS %.1f dB, peak %.1f dB"
              % (os.path.basename(run.wav), what, start, length, heard["rms"], heard["peak"]))
        return heard

    def _streams(self):
        """The game's streams, taken while the music and the fire sound play: (effects, music)."""
        streams = self.firing.streams
        for stream in streams:
            print("stream %r: application %r, icon %r, role %r" % (
                stream.get("media.name"), stream.get("application.name"), stream.get("application.icon_name"),
                stream.get("media.role")))
        return ([stream for stream in streams if stream.get("media.role") == EFFECT_ROLE],
                [stream for stream in streams if stream.get("media.role") != EFFECT_ROLE])

    def test_the_mixer_shows_every_stream_under_the_games_name(self):
        effects, music = self._streams()
        self.assertEqual(sorted(stream.get("media.name") for stream in effects),
                         sorted([level_row(LEVEL).fire_sound, "Vanish.wav"]))
        self.assertEqual(len(music), 1)
        # Phonon's VLC back end names its stream "audio stream" whatever it
        # plays: nothing the game hands Phonon reaches that name.
        for stream in effects + music:
            with self.subTest(stream.get("media.name")):
                self.assertEqual(stream.get("application.name"), APPLICATION_NAME)
                self.assertEqual(stream.get("application.icon_name"), ICON_NAME)

    def test_a_game_with_a_sound_server_prints_nothing(self):
        # From its start to its end, music and effects played.
        for run in (self.listening, self.firing):
            with self.subTest(run.wav):
                self.assertEqual(run.output, "")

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


# Every effect the game has, each played as level 1's fire sound.
EFFECT_FILES = sorted({level.fire_sound for level in all_levels()} | {"Vanish.wav"})
EFFECT_LEVEL = 1
EFFECT_SECONDS = 0.6
# A first press, then two presses this far apart, the second while the sound plays.
FIRST_PRESS_AT = 0.5
RESTART_PRESSES_AT = FIRST_PRESS_AT + EFFECT_SECONDS + 0.6
RESTART_AFTER = 0.15
EFFECT_RECORD_SECONDS = RESTART_PRESSES_AT + RESTART_AFTER + EFFECT_SECONDS + 0.8
# A sample louder than this is sound (full scale 1): about -60 dB.
HEARD_AMPLITUDE = 0.001
# The heard sound is the file's first to last sample; a whole file, give or take a few
# samples where its ends are quieter than that.
LENGTH_TOLERANCE_SECONDS = 0.002
LEVEL_TOLERANCE_DB = 0.5
RESTART_GAP_LIMIT_SECONDS = 0.005
# The first sound goes on as the file until the new press cuts it: a recorded sample
# this far from the file's (after the gain measured over its start) is no longer it.
CUT_AMPLITUDE = 0.01
GAIN_SECONDS = 0.02
ORIGIN_UNCERTAINTY_SECONDS = 0.1


def as_amplitudes(raw):
    """Raw recorded sound as frames of channels, full scale 1."""
    return numpy.frombuffer(bytes(raw), SAMPLE_TYPE).astype(float).reshape(-1, CHANNELS) / 32768


def heard_span(samples, start=0, end=None):
    """The first and one past the last frame louder than HEARD_AMPLITUDE in [start, end)."""
    loud = numpy.flatnonzero(numpy.abs(samples[start:end]).max(axis=1) > HEARD_AMPLITUDE)
    if loud.size == 0:
        return None
    return start + int(loud[0]), start + int(loud[-1]) + 1


def rms(samples):
    return float(numpy.sqrt(numpy.mean(samples ** 2)))


class EffectRun:
    """One effect's recording, read against its file."""

    def __init__(self, name, recording, first_at, restart_at):
        self.name = name
        self.file = as_amplitudes(decoded(os.path.join(project_root(), "Sfx", name), 10.0))
        self.heard = as_amplitudes(recording.data)
        self.first = int(recording.seconds_at(first_at) * SAMPLE_RATE)
        self.restart = int(recording.seconds_at(restart_at) * SAMPLE_RATE)
        self.file_span = heard_span(self.file)
        # How much earlier than its press a sound may seem to come: the recording's
        # start is known to a few tens of milliseconds.
        self.early = int(ORIGIN_UNCERTAINTY_SECONDS * SAMPLE_RATE)

    def whole_play(self):
        """The span of the first press's sound: (first, end) frames of the recording."""
        return heard_span(self.heard, self.first - self.early, self.restart - self.early)

    def instance_start(self, heard_start):
        """Where the file's frame 0 falls, for a sound first heard at heard_start."""
        return heard_start - self.file_span[0]

    def gain(self, at, frames):
        """The level of the recording against the file's, over `frames` from the sound's start, in dB."""
        lead = self.file_span[0]
        return 20 * numpy.log10(rms(self.heard[at + lead:at + lead + frames]) / rms(self.file[lead:lead + frames]))

    def level(self, at):
        return self.gain(at, self.file_span[1] - self.file_span[0])

    def cut(self, at, after, until):
        """The first frame in [after, until) where the sound started at `at` is no longer the
        file (at the level of its start), or None."""
        gain = 10 ** (self.gain(at, int(GAIN_SECONDS * SAMPLE_RATE)) / 20)
        until = min(until, len(self.heard))
        expected = numpy.zeros_like(self.heard[after:until])
        end = min(until, at + len(self.file))
        expected[:max(0, end - after)] = gain * self.file[after - at:end - at]
        far = numpy.flatnonzero(numpy.abs(self.heard[after:until] - expected).max(axis=1) > CUT_AMPLITUDE)
        return after + int(far[0]) if far.size else None


class EffectsTest(unittest.TestCase):
    """Each effect heard from its first sample to its last at the file's level, and a new
    press heard at once."""

    @classmethod
    def setUpClass(cls):
        cls.artefacts = Artefacts.for_test("sound-effects")
        cls.runs = {name: cls._record(name) for name in EFFECT_FILES}

    @classmethod
    def _record(cls, name):
        folder = play_folder(cls.artefacts.path("folder-" + name))
        os.makedirs(os.path.join(folder, "Sfx"), exist_ok=True)
        shutil.copyfile(os.path.join(project_root(), "Sfx", name),
                        os.path.join(folder, "Sfx", level_row(EFFECT_LEVEL).fire_sound))
        with GameSession(cls.artefacts, "effect-" + name, audio=True, cwd=folder) as game:
            game.choose_band(EFFECT_LEVEL)
            recording = game.session.record(EFFECT_RECORD_SECONDS)
            began = recording.origin
            sleep_until(began + FIRST_PRESS_AT)
            first_at = time.monotonic()
            game.window.tap_key("space")
            sleep_until(began + RESTART_PRESSES_AT)
            restart_at = time.monotonic()
            game.session.desktop.run("xdotool", "key", "space", "sleep", "%.3f" % RESTART_AFTER, "key", "space")
            recording.finish(EFFECT_RECORD_SECONDS)
        recording.save_wav(cls.artefacts.path("effect-" + name))
        return EffectRun(name, recording, first_at, restart_at)

    def test_effects_play_whole_at_the_files_level(self):
        print("effect          file s  heard s  level dB  restart gap ms")
        for name, run in self.runs.items():
            with self.subTest(name):
                heard = run.whole_play()
                self.assertIsNotNone(heard, "%s was not heard" % name)
                at = run.instance_start(heard[0])
                file_length = (run.file_span[1] - run.file_span[0]) / SAMPLE_RATE
                heard_length = (heard[1] - heard[0]) / SAMPLE_RATE
                gain = run.level(at)
                restart = self._restart_gap(run)
                print("%-14s %7.3f %8.3f %9.2f %15s" % (name, file_length, heard_length, gain,
                                                         "%.1f" % (1000 * restart) if restart is not None else "-"))
                self.assertAlmostEqual(heard_length, file_length, delta=LENGTH_TOLERANCE_SECONDS)
                self.assertLessEqual(abs(gain), LEVEL_TOLERANCE_DB)
                # Heard as the file to its very end, not only as long.
                self.assertIsNone(run.cut(at, at, at + len(run.file) + run.early), "%s departs from the file" % name)
                self.assertIsNotNone(restart, "%s: no second sound after the new press" % name)
                self.assertLessEqual(restart, RESTART_GAP_LIMIT_SECONDS)

    def _restart_gap(self, run):
        """The silence between the cut of a sound and its new start, in seconds."""
        heard = heard_span(run.heard, run.restart - run.early)
        if heard is None:
            return None
        at = run.instance_start(heard[0])
        cut = run.cut(at, at + int(GAIN_SECONDS * SAMPLE_RATE), len(run.heard))
        if cut is None:
            return None
        again = heard_span(run.heard, cut)
        if again is None:
            return None
        return max(0, run.instance_start(again[0]) - cut) / SAMPLE_RATE


if __name__ == "__main__":
    unittest.main(verbosity=2)
