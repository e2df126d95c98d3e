# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays the Hard level with Space held and keeps the first scene in which the beam
strikes a foe: the README's picture. Run it through make-screenshot.sh."""

import shutil
import sys
import time

from harness.artefacts import Artefacts
from harness.game import GameSession
from harness.readers import find_sprite, picture

LEVEL = 2
# The foes drift in at random heights; one usually crosses the hero's row well within this.
LOOK_SECONDS = 60.0
LOOK_INTERVAL_SECONDS = 0.1
ATTEMPTS = 5
STRUCK_FOES = ("EnemySmallHit.png", "EnemyMediumHit.png", "EnemyBigHit.png")


def shows_a_struck_foe(scene):
    """Whether a foe that the beam strikes is wholly in view."""
    for foe in STRUCK_FOES:
        sprite = picture(foe)
        at = find_sprite(scene, sprite)
        if at is not None and at[0] + sprite.width <= scene.width:
            return True
    return False


def struck_scene(game):
    with game.window.holding("space") as pressed_at:
        while time.monotonic() < pressed_at + LOOK_SECONDS:
            scene = game.scene("looking")
            if shows_a_struck_foe(scene):
                return scene
            time.sleep(LOOK_INTERVAL_SECONDS)
    return None


def main(out):
    artefacts = Artefacts.for_test("level2")
    # A wave may pass the hero's row with no foe struck while a picture is
    # taken; another game draws another wave.
    for attempt in range(1, ATTEMPTS + 1):
        with GameSession(artefacts, "game-%d" % attempt) as game:
            game.start_level(LEVEL)
            scene = struck_scene(game)
        if scene is not None:
            shutil.copyfile(artefacts.keep(scene, "struck"), out)
            print("written", out)
            return
    sys.exit("no foe crossed the beam in %d games of %.0f s each; run it again" % (ATTEMPTS, LOOK_SECONDS))


if __name__ == "__main__":
    main(sys.argv[1])
