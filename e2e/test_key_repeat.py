# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""With the X server repeating held keys, the hero keeps its speed and the beam stays on."""

import time
import unittest

from harness.artefacts import Artefacts
from harness.game import GameSession, travel_range
from harness.levels import level
from harness.process import sleep_until
from harness.readers import hero_edges, picture_beam_copies

LEVEL = 1
# Long enough for the server's repeat (after 660 ms, 25 a second) to run a while,
# short enough for the hero to stay inside the scene: 37 ticks of 10 px from 512.
HOLD_SECONDS = 1.5
# The same hold with and without repeat may differ by the keys' own latency, and by a
# tick lost now and then when the toolkit takes a repeat for a real release and press.
REPEAT_MAX_EXTRA_TICKS = 3
PROBE_KEY = "x"
PROBE_HOLD_SECONDS = 1.2
MIN_PROBE_PRESSES = 5
FIRE_LOOKS_AT = (0.8, 1.1, 1.4)
RELEASE_SETTLE_SECONDS = 0.2


class KeyRepeatTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.artefacts = Artefacts.for_test("key_repeat")
        cls.game = cls.enterClassContext(GameSession(cls.artefacts, key_repeat=True))
        cls._assert_the_server_repeats()
        cls.game.start_level(LEVEL)

    @classmethod
    def _assert_the_server_repeats(cls):
        desktop = cls.game.desktop
        if not desktop.key_repeat_is_on():
            raise AssertionError("xset could not switch key repeat on")
        presses = desktop.key_presses_seen(PROBE_KEY, PROBE_HOLD_SECONDS)
        print("a plain X client saw %d presses of a key held %.1f s" % (presses, PROBE_HOLD_SECONDS))
        if presses < MIN_PROBE_PRESSES:
            raise AssertionError("the X server does not repeat held keys: %d presses in %.1f s"
                                 % (presses, PROBE_HOLD_SECONDS))
        cls.game.window.focus()

    def test_held_arrow_moves_at_tick_speed(self):
        # The same hold is measured without and with repeat, on the same machine under the same load.
        desktop = self.game.desktop
        desktop.set_key_repeat(False)
        before, after = self.game.hero_travel(LEVEL, "Left", HOLD_SECONDS)
        without_repeat = before[0] - after[0]
        desktop.set_key_repeat(True)
        before, after = self.game.hero_travel(LEVEL, "Right", HOLD_SECONDS)
        with_repeat = after[0] - before[0]
        least, most = travel_range(LEVEL, HOLD_SECONDS)
        print("held %.1f s: %d px without repeat, %d px with repeat (allowed %d..%d)"
              % (HOLD_SECONDS, without_repeat, with_repeat, least, most))
        for travelled in (without_repeat, with_repeat):
            self.assertGreaterEqual(travelled, least)
            self.assertLessEqual(travelled, most)
        self.assertLessEqual(abs(with_repeat - without_repeat), REPEAT_MAX_EXTRA_TICKS * level(LEVEL).hero_speed,
                             "repeated key events changed the hero's speed")

    def test_held_space_keeps_firing(self):
        self.game.desktop.set_key_repeat(True)
        with self.game.window.holding("space") as pressed_at:
            for moment in FIRE_LOOKS_AT:
                sleep_until(pressed_at + moment)
                scene = self.game.scene("firing-%.1fs" % moment)
                with self.subTest(held_seconds=moment):
                    shown, places = self._beam_copies(scene)
                    self.assertGreater(places, 0)
                    self.assertEqual(shown, places, "beam pictures missing while Space is held")
        time.sleep(RELEASE_SETTLE_SECONDS)
        shown, _ = self._beam_copies(self.game.scene("released"))
        self.assertEqual(shown, 0, "beam pictures left after the release")

    def _beam_copies(self, scene):
        hero = self.game.hero_at(scene, LEVEL)
        self.assertIsNotNone(hero, "hero not found")
        return picture_beam_copies(scene, LEVEL, *hero_edges(LEVEL, hero))


if __name__ == "__main__":
    unittest.main(verbosity=2)
