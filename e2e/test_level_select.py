# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The menu's three bands start their levels; presses elsewhere and during play do nothing."""

import time
import unittest
from itertools import combinations, product

from harness.artefacts import Artefacts
from harness.game import GameSession, hero_start, tick_seconds
from harness.geometry import band_centres, band_row, scene_size
from harness.levels import night_level
from harness.readers import (black_share, mean_colour, picture, sceneries, scenery_share, shown_level, shows_hud,
                             shows_menu, star_count)

LEFT_BUTTON, MIDDLE_BUTTON, RIGHT_BUTTON = 1, 2, 3
# (row name, label x, label y, mouse button, level the press starts)
BAND_PRESSES = (
    ("first column of Easy", 1, 320, LEFT_BUTTON, 1),
    ("last column of Easy, right button", 339, 100, RIGHT_BUTTON, 1),
    ("first column of Hard, bottom row", 340, 639, LEFT_BUTTON, 2),
    ("last column of Hard, top row, middle button", 681, 1, MIDDLE_BUTTON, 2),
    ("first column of Nightmare", 682, 320, LEFT_BUTTON, 3),
    ("right of the picture, still on the label", 1027, 320, LEFT_BUTTON, 3),
)
# Presses on the label's first column, its first row and below the picture's rows.
IGNORED_PRESSES = ((0, band_row()), (band_centres()[1], 0), (band_centres()[1], scene_size()[1]),
                   (band_centres()[3], scene_size()[1] + 10))
# A press during play lands on the band of another level.
OTHER_BAND = {1: 3, 2: 1, 3: 2}
STEER_SECONDS = 0.25
SETTLE_SECONDS = 0.5
STAR_GROWTH_SECONDS = 1.0
# The levels' backgrounds differ in their average colour by at least this much in
# some channel; the night sky's average stays this close to black.
LEVEL_COLOUR_MIN_DIFFERENCE = 20
NIGHT_MAX_MEAN = 10


class LevelSelectTest(unittest.TestCase):
    """Each test plays games of its own, each on a desktop of its own."""

    @classmethod
    def setUpClass(cls):
        cls.artefacts = Artefacts.for_test("level_select")

    def test_presses_outside_the_bands_keep_the_menu(self):
        with GameSession(self.artefacts, "ignored") as game:
            for x, y in IGNORED_PRESSES:
                with self.subTest(label_x=x, label_y=y):
                    game.press_label(x, y)
                    time.sleep(SETTLE_SECONDS)
                    scene = game.scene("after-press-%d-%d" % (x, y))
                    self.assertTrue(shows_menu(scene), "the menu is gone")
                    self.assertFalse(shows_hud(scene))
            game.choose_band(1)
            game.wait_for_scene(lambda scene: shown_level(scene) == 1, "level 1 after the ignored presses")

    def test_each_band_starts_its_level(self):
        colours = {}
        for name, x, y, button, level in BAND_PRESSES:
            with self.subTest(name), GameSession(self.artefacts, "band-%d-%d" % (x, y)) as game:
                game.press_label(x, y, button)
                scene = game.wait_for_scene(shows_hud, "the HUD of a level")
                self.assertEqual(shown_level(scene), level, self._describe(scene))
                colours.setdefault(level, []).append(mean_colour(scene))
                if level == night_level():
                    self._assert_stars_appear(game, scene)
                self._assert_press_in_play_changes_nothing(game, level)
        print("average background colour per level:",
              {level: [tuple(round(c) for c in colour) for colour in seen] for level, seen in colours.items()})
        self._assert_levels_look_apart(colours)

    def _assert_levels_look_apart(self, colours):
        self.assertEqual(sorted(colours), sorted(band_centres()), "not every level was seen")
        for colour in colours[night_level()]:
            self.assertLessEqual(max(colour), NIGHT_MAX_MEAN, "the night sky is not black")
        for (level, seen), (other, seen_other) in combinations(sorted(colours.items()), 2):
            for one, another in product(seen, seen_other):
                self.assertGreaterEqual(max(abs(p - q) for p, q in zip(one, another)), LEVEL_COLOUR_MIN_DIFFERENCE,
                                        "levels %d and %d look alike" % (level, other))

    def _describe(self, scene):
        shares = {lvl: round(scenery_share(scene, picture(name)), 2) for lvl, name in sceneries().items()}
        return "scenery shares %s, black share %.2f" % (shares, black_share(scene))

    def _assert_stars_appear(self, game, first):
        # The night sky gains one star a frame.
        time.sleep(STAR_GROWTH_SECONDS)
        later = game.scene("night-sky-later")
        grown = star_count(later) - star_count(first)
        self.assertGreater(grown, 0.5 * STAR_GROWTH_SECONDS / tick_seconds())

    def _assert_press_in_play_changes_nothing(self, game, level):
        game.window.hold_key("Right", STEER_SECONDS)
        time.sleep(SETTLE_SECONDS)
        steered = game.hero_at(game.scene("steered"), level)
        self.assertIsNotNone(steered, "hero not found")
        self.assertGreater(steered[0], hero_start()[0], "the hero did not move right")
        game.press_label(band_centres()[OTHER_BAND[level]], band_row())
        time.sleep(SETTLE_SECONDS)
        scene = game.scene("after-press-in-play")
        self.assertEqual(shown_level(scene), level, self._describe(scene))
        # A restarted level would have put the hero back at its start.
        hero = game.hero_at(scene, level)
        self.assertIsNotNone(hero, "hero not found after the press")
        self.assertEqual(hero[0], steered[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
