# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The health bar: its outline, and its fill shrinking when an enemy gets past."""

import unittest

from harness.artefacts import Artefacts
from harness.game import GameSession
from harness.levels import level
from harness.readers import expected_fill_width, fill_colour, fill_full_width, fill_width, outline_faults, read_health

LEVEL = 1
FULL_HEALTH = level(LEVEL).health
# A level-1 enemy needs at least 256 frames (10 s) to cross the scene. The first of
# a wave of 50 gets past within 20 s in 19 games out of 20; that none gets past
# within 60 s has a chance below one in ten million.
FIRST_ESCAPE_SECONDS = 60.0
POLL_SECONDS = 0.5


class HealthBarTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.artefacts = Artefacts.for_test("health_bar")
        cls.game = cls.enterClassContext(GameSession(cls.artefacts))
        cls.first_scene = cls.game.start_level(LEVEL)

    def test_full_bar(self):
        # Outline all round in its own red; the fill green all the way across.
        self.assertEqual(outline_faults(self.first_scene)[:5], [])
        self.assertEqual(fill_width(self.first_scene, fill_colour(1.0)), fill_full_width())
        self.assertEqual(read_health(self.first_scene, FULL_HEALTH), FULL_HEALTH)

    def test_fill_shrinks_when_an_enemy_escapes(self):
        # Nothing is fired, so each enemy reaching the left edge costs one health; two may
        # arrive between two looks.
        scene = self.game.wait_for_scene(lambda scene: read_health(scene, FULL_HEALTH) != FULL_HEALTH,
                                            "the health bar to shrink", FIRST_ESCAPE_SECONDS, POLL_SECONDS)
        health = read_health(scene, FULL_HEALTH)
        self.assertIsNotNone(health, "the bar shows no health's width and colour")
        self.assertIn(health, range(1, FULL_HEALTH))
        colour = fill_colour(health / FULL_HEALTH)
        self.assertEqual(fill_width(scene, colour), expected_fill_width(health, FULL_HEALTH))
        self.assertEqual(outline_faults(scene)[:5], [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
