# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Held arrow keys steer the hero at its level's speed; letting go, or losing the focus, stops it."""

import time
import unittest

from harness.artefacts import Artefacts
from harness.game import LATENCY_TICKS, GameSession, bob_amplitude, tick_seconds, travel_range
from harness.levels import level

LEVEL = 1
# (key, seconds held, axis moved: 0 = x, 1 = y, direction)
MOVES = (
    ("Right", 1.0, 0, 1),
    ("Left", 1.0, 0, -1),
    ("Up", 0.8, 1, -1),
    ("Down", 0.8, 1, 1),
)
# The drawn row bobs around the hero's row, so two looks may differ by twice the bob.
BOB_SPAN = 2 * bob_amplitude()
STOP_CHECK_SECONDS = 0.5
HELD_BEFORE_FOCUS_LOSS = 0.3
# Longer than the window manager needs to move the focus.
HELD_AFTER_FOCUS_LOSS = 1.0


class HeroMovesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.artefacts = Artefacts.for_test("hero_moves")
        cls.game = cls.enterClassContext(GameSession(cls.artefacts))
        cls.game.start_level(LEVEL)

    def test_held_arrows_steer_and_release_stops(self):
        game = self.game
        for key, seconds, axis, direction in MOVES:
            with self.subTest(key=key):
                before, after = game.hero_travel(LEVEL, key, seconds)
                slack = BOB_SPAN if axis == 1 else 0
                least, most = travel_range(LEVEL, seconds, slack)
                travelled = direction * (after[axis] - before[axis])
                print("%s held %.1f s: %d px (allowed %d..%d)" % (key, seconds, travelled, least, most))
                self.assertGreaterEqual(travelled, least, "from %s to %s" % (before, after))
                self.assertLessEqual(travelled, most, "from %s to %s" % (before, after))
                if axis == 1:
                    self.assertEqual(after[0], before[0], "an up or down key moved the hero sideways")
                else:
                    self.assertLessEqual(abs(after[1] - before[1]), BOB_SPAN)
                time.sleep(STOP_CHECK_SECONDS)
                still = game.find_hero(LEVEL, "after-release-" + key)
                self.assertEqual(still[0], after[0], "the hero kept moving sideways after the release")
                self.assertLessEqual(abs(still[1] - after[1]), BOB_SPAN, "the hero kept moving after the release")

    def test_losing_focus_stops_the_hero(self):
        # The key is let go while another window has the focus, so the game never hears it.
        game = self.game
        start = game.find_hero(LEVEL, "before-focus-loss")
        game.window.key_down("Right")
        time.sleep(HELD_BEFORE_FOCUS_LOSS)
        with game.desktop.key_probe():
            time.sleep(HELD_AFTER_FOCUS_LOSS)
            game.window.key_up("Right")
            stopped = game.find_hero(LEVEL, "focus-elsewhere")
            time.sleep(STOP_CHECK_SECONDS)
            still = game.find_hero(LEVEL, "focus-elsewhere-later")
        self.assertEqual(still[0], stopped[0], "the hero kept moving without the focus")
        speed = level(LEVEL).hero_speed
        most = speed * ((HELD_BEFORE_FOCUS_LOSS + HELD_AFTER_FOCUS_LOSS) / tick_seconds())
        travelled = stopped[0] - start[0]
        print("moved %d px before the focus went (a full hold would move %d px)" % (travelled, most))
        self.assertGreater(travelled, 0, "the hero did not move before the focus went")
        self.assertLess(travelled, most - LATENCY_TICKS * speed, "the hero moved through the whole hold")
        game.window.focus()


if __name__ == "__main__":
    unittest.main(verbosity=2)
