# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Holding Space on level 2 draws the six-coloured beam to the scene's right edge."""

import time
import unittest

from harness.artefacts import Artefacts
from harness.game import GameSession
from harness.geometry import SCENE_IN_WINDOW, scene_size
from harness.process import sleep_until
from harness.readers import beam_line_rows, hero_edges, line_beam_columns, line_beam_faults, scene_of

LEVEL = 2
# Looks at two moments of the hold, so at two rows of the bobbing hero.
FIRE_LOOKS_AT = (0.3, 0.8)
RELEASE_SETTLE_SECONDS = 0.2
LAST_SCENE_COLUMN = scene_size()[0] - 1


class BeamTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.artefacts = Artefacts.for_test("beam")
        cls.game = cls.enterClassContext(GameSession(cls.artefacts))
        cls.game.start_level(LEVEL)

    def _hero_edges(self, scene):
        hero = self.game.hero_at(scene, LEVEL)
        self.assertIsNotNone(hero, "hero not found")
        return hero_edges(LEVEL, hero)

    def test_beam_rows_while_space_is_held_and_gone_after(self):
        with self.game.window.holding("space") as pressed_at:
            for moment in FIRE_LOOKS_AT:
                sleep_until(pressed_at + moment)
                shot = self.game.shot("firing-%.1fs" % moment)
                scene = scene_of(shot)
                right, bottom = self._hero_edges(scene)
                with self.subTest(held_seconds=moment, hero_right=right, hero_bottom=bottom):
                    faults = line_beam_faults(scene, LEVEL, right, bottom)
                    self.assertEqual(faults[:5], [], "%d beam pixels off" % len(faults))
                    self._assert_beam_ends_at_the_scene_edge(shot, bottom)
        # The scene alone, as the game's documentation shows it.
        self.artefacts.keep(scene, "level2-beam-scene")
        time.sleep(RELEASE_SETTLE_SECONDS)
        scene = self.game.scene("released")
        right, bottom = self._hero_edges(scene)
        self.assertEqual(line_beam_columns(scene, LEVEL, right, bottom), 0, "beam left after the release")

    def _assert_beam_ends_at_the_scene_edge(self, shot, bottom):
        # The last scene column is window column 1034; the next column is the label's own.
        x0, y0 = SCENE_IN_WINDOW
        for dy, colour in beam_line_rows(LEVEL):
            self.assertEqual(shot.pixel(x0 + LAST_SCENE_COLUMN, y0 + bottom + dy), colour)
            self.assertNotEqual(shot.pixel(x0 + LAST_SCENE_COLUMN + 1, y0 + bottom + dy), colour)


if __name__ == "__main__":
    unittest.main(verbosity=2)
