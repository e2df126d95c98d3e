# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 1 lost on purpose: the bar empties, the hero flies off, the credits show, a press
leads back to the menu, and the next press starts a level."""

import time
import unittest

from harness.artefacts import Artefacts
from harness.game import GameSession
from harness.geometry import band_centres, band_row
from harness.levels import level
from harness.readers import (HUD_TEXT_MIN_PIXELS, final_score_caption_box, hud_text_pixels, read_health, screen,
                             shown_level, shown_screen, shows_menu)

LEVEL = 1
FULL_HEALTH = level(LEVEL).health
# Five enemies must get past; the last of a level-1 wave is past after about 175 s.
LOSS_SECONDS = 200.0
POLL_SECONDS = 0.5
NEXT_LEVEL = 2


class LevelLostTest(unittest.TestCase):
    def test_lost_level_ends_in_the_credits(self):
        with GameSession(Artefacts.for_test("level_lost")) as game:
            game.start_level(LEVEL)
            looks = self._play_until_credits(game)
            healths = [health for kind, health in looks if kind == screen("play")]
            print("looks:", " ".join(str(kind) if health is None else str(health) for kind, health in looks))
            self.assertEqual(healths[0], FULL_HEALTH)
            self.assertEqual(healths, sorted(healths, reverse=True), "health went up")
            self.assertNotIn(None, healths, "a play frame showed no health's width and colour")
            kinds = [kind for kind, _ in looks]
            self.assertIn(screen("level end"), kinds, "no fly-off seen before the credits")
            self.assertTrue(set(kinds) <= {screen("play"), screen("level end"), screen("credits")},
                            "a look showed neither play, fly-off nor credits: %s" % kinds)

            credits = game.scene("credits")
            self.assertGreaterEqual(hud_text_pixels(credits, final_score_caption_box()), HUD_TEXT_MIN_PIXELS,
                                    "no final score written on the credits")
            game.press_label(band_centres()[LEVEL], band_row())
            game.wait_for_scene(shows_menu, "the menu after a press on the credits")
            game.choose_band(NEXT_LEVEL)
            game.wait_for_scene(lambda scene: shown_level(scene) == NEXT_LEVEL, "a level started from the menu")

    def _play_until_credits(self, game):
        """What each look at the scene showed, as (kind, health) from the first look to the credits."""
        looks = []
        deadline = time.monotonic() + LOSS_SECONDS
        while time.monotonic() < deadline:
            scene = game.scene("losing")
            looks.append(self._kind_of(scene))
            if looks[-1][0] == screen("credits"):
                return looks
            time.sleep(POLL_SECONDS)
        self.fail("no credits within %.0f s; looks: %s" % (LOSS_SECONDS, looks))

    def _kind_of(self, scene):
        kind = shown_screen(scene, LEVEL)
        return kind, read_health(scene, FULL_HEALTH) if kind == screen("play") else None


if __name__ == "__main__":
    unittest.main(verbosity=2)
