# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the game draws what, in its window: the tests' one copy of the layout.
The scene's size and the menu's bands are the game's own, from its facts printer."""

from .levels import facts

TITLE = "Aerolume"
WINDOW_SIZE = (1050, 680)
# The label sits at (11, 11) of the window and shows the scene at its left edge,
# centred vertically in its 658 rows: 9 rows lower.
LABEL_IN_WINDOW = (11, 11)
SCENE_IN_WINDOW = (11, 20)


def scene_size():
    scene = facts()["scene"]
    return scene["width"], scene["height"]


def band_centres():
    """A label-x inside each of the menu's bands, by level: the band's middle column."""
    return {band["level"]: (band["firstColumn"] + band["endColumn"]) // 2 for band in facts()["menu"]["bands"]}


def band_row():
    """A label row that crosses all three bands."""
    return facts()["menu"]["pressRowLimit"] // 2


def label_to_window(x, y):
    return LABEL_IN_WINDOW[0] + x, LABEL_IN_WINDOW[1] + y


def scene_to_window(x, y):
    return SCENE_IN_WINDOW[0] + x, SCENE_IN_WINDOW[1] + y


def band_press(level):
    """The window point of a press on the menu band that starts `level`."""
    return label_to_window(band_centres()[level], band_row())
