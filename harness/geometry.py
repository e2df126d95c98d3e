# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the game draws what, in its window: the tests' one copy of the layout."""

TITLE = "Aerolume"
WINDOW_SIZE = (1050, 680)
# The label sits at (11, 11) of the window and shows the scene at its left edge,
# centred vertically in its 658 rows: 9 rows lower.
LABEL_IN_WINDOW = (11, 11)
SCENE_IN_WINDOW = (11, 20)
SCENE_SIZE = (1024, 640)
# A label-x inside each of the menu's bands, and a row that crosses all three.
BAND_CENTRE = {1: 170, 2: 510, 3: 850}
BAND_ROW = 320


def label_to_window(x, y):
    return LABEL_IN_WINDOW[0] + x, LABEL_IN_WINDOW[1] + y


def scene_to_window(x, y):
    return SCENE_IN_WINDOW[0] + x, SCENE_IN_WINDOW[1] + y


def band_press(level):
    """The window point of a press on the menu band that starts `level`."""
    return label_to_window(BAND_CENTRE[level], BAND_ROW)
