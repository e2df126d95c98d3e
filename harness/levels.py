# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's own facts, as its aerolume_levelfacts program prints them: the level
table, the scene, the tick, the screens' names, the menu, the HUD, the health bar,
the hero and the enemy kinds. The tests never copy one of them."""

import json
import os
import subprocess
from functools import lru_cache

# The program's path, set by each suite's CMake registration.
LEVEL_FACTS_VARIABLE = "AEROLUME_LEVEL_FACTS"


@lru_cache(maxsize=None)
def facts():
    """Everything the program prints, as parsed JSON."""
    printed = subprocess.run([os.environ[LEVEL_FACTS_VARIABLE]], check=True, capture_output=True).stdout
    return json.loads(printed)


def _file_name(path):
    # Pictures are named by resource path (":/prefix/Img/X.png"), sounds by the
    # path the game opens ("./Sfx/X.mp3"); the tests look at res/Img and Sfx.
    return os.path.basename(path) if path else None


class Level:
    """One row of the level table."""

    def __init__(self, row):
        self.row = row
        self.number = row["number"]
        self.hero_speed = row["heroSpeed"]
        self.scroll_speed = row["scrollSpeed"]
        self.health = row["health"]
        self.hero_picture = _file_name(row["heroPicture"])
        self.beam_picture = _file_name(row["beamPicture"])
        # None for the night level, whose sky the game paints as it plays.
        self.scenery_picture = _file_name(row["sceneryPicture"])
        self.music = _file_name(row["musicFile"])
        self.fire_sound = _file_name(row["fireSoundFile"])
        self.beam = row["beam"]


def all_levels():
    """Every row of the table, from the first level to the final one."""
    return [Level(row) for row in facts()["levels"]]


def level(number):
    """The table's row for a level (1 to the final level)."""
    for row in facts()["levels"]:
        if row["number"] == number:
            return Level(row)
    raise KeyError("no level %d in the level table" % number)


def menu_levels():
    """The levels the menu's bands start."""
    return [level(band["level"]) for band in facts()["menu"]["bands"]]


def night_level():
    return facts()["nightLevel"]
