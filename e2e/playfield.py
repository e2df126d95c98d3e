# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reading the health bar and the beams off a scene, as the game paints them."""

from game import blended_share_at, picture, shows_blended

OUTLINE_COLOUR = (180, 0, 0)
# The outline is painted with a 2-pixel pen around the bar; the fill then covers
# its inner rows and columns, so only these stay the outline's own colour: rows
# 26 and 47 from column 280 to 680, column 279 from row 27 to 46 and column 680
# from row 26 to 47.
OUTLINE_TOP_ROW = 26
OUTLINE_BOTTOM_ROW = 47
OUTLINE_LEFT_COLUMN = 279
OUTLINE_RIGHT_COLUMN = 680
FILL_LEFT = 280
FILL_FULL_WIDTH = 400
FILL_MIDDLE_ROW = 36
FILL_ALPHA = 230


def outline_pixels():
    rows = [(x, y) for y in (OUTLINE_TOP_ROW, OUTLINE_BOTTOM_ROW) for x in range(FILL_LEFT, OUTLINE_RIGHT_COLUMN + 1)]
    left = [(OUTLINE_LEFT_COLUMN, y) for y in range(OUTLINE_TOP_ROW + 1, OUTLINE_BOTTOM_ROW)]
    right = [(OUTLINE_RIGHT_COLUMN, y) for y in range(OUTLINE_TOP_ROW, OUTLINE_BOTTOM_ROW + 1)]
    return rows + left + right


def outline_faults(scene):
    """The outline pixels that do not show the outline colour."""
    return [(x, y, scene.pixel(x, y)) for x, y in outline_pixels() if scene.pixel(x, y) != OUTLINE_COLOUR]


def fill_colour(health_ratio):
    """Green at full health through yellow at half to red at none."""
    if health_ratio > 0.5:
        return (int((1.0 - health_ratio) * 510), 255, 0)
    return (255, int(health_ratio * 510), 0)


def looks_filled(pixel, colour):
    return shows_blended(pixel, colour, FILL_ALPHA)


def fill_width(scene, colour):
    """How many columns from the bar's left edge on show the fill in the given colour."""
    width = 0
    while width < FILL_FULL_WIDTH and looks_filled(scene.pixel(FILL_LEFT + width, FILL_MIDDLE_ROW), colour):
        width += 1
    return width


def expected_fill_width(health, full_health):
    return int(health / full_health * FILL_FULL_WIDTH)


def read_health(scene, full_health):
    """The health the bar shows: the one whose fill width and colour the scene has, or None."""
    for health in range(full_health, 0, -1):
        ratio = health / full_health
        width = expected_fill_width(health, full_health)
        if fill_width(scene, fill_colour(ratio)) == width and not looks_filled(
                scene.pixel(FILL_LEFT + width, FILL_MIDDLE_ROW), fill_colour(ratio)):
            return health
    if not any(looks_filled(scene.pixel(FILL_LEFT, FILL_MIDDLE_ROW), fill_colour(h / full_health))
               for h in range(1, full_health + 1)):
        return 0
    return None


# The level-2 beam: six lines with a 2-pixel pen, each covering the row above
# its own; what shows, counted from the hero's drawn bottom edge B, is this.
LIGHTNING_ROWS = (
    (-6, (255, 0, 0)),
    (-5, (255, 128, 0)),
    (-4, (255, 255, 0)),
    (-3, (0, 255, 0)),
    (-2, (0, 0, 255)),
    (-1, (128, 0, 255)),
    (0, (128, 0, 255)),
)
# The beam picture covers the lines from 4 columns inside the hero for 32 columns.
LIGHTNING_PICTURE_END = 28


def lightning_faults(scene, hero_right, hero_bottom):
    """Beam pixels, from just right of the beam picture to the scene's last column, that are off."""
    faults = []
    for dy, colour in LIGHTNING_ROWS:
        y = hero_bottom + dy
        for x in range(hero_right + LIGHTNING_PICTURE_END, scene.width):
            if scene.pixel(x, y) != colour:
                faults.append((x, y, scene.pixel(x, y), colour))
    return faults


def lightning_columns(scene, hero_right, hero_bottom):
    """How many columns right of the beam picture show every beam row in its colour."""
    return sum(all(scene.pixel(x, hero_bottom + dy) == colour for dy, colour in LIGHTNING_ROWS)
               for x in range(hero_right + LIGHTNING_PICTURE_END, scene.width))


# The level-1 beam: a row of pictures from 4 columns inside the hero, 18 rows above its bottom.
LOVE_BEAM_OVERLAP = 4
LOVE_BEAM_RISE = 18
LOVE_BEAM_MIN_SHARE = 0.95
# The beam picture is translucent all over; its most opaque pixels tell it from the sky.
LOVE_BEAM_MIN_ALPHA = 220


def love_beam_copies(scene, hero_right, hero_bottom):
    """(copies shown, copies that fit) of the level-1 beam picture along its row."""
    beam = picture("LoveBeam.png")
    top = hero_bottom - LOVE_BEAM_RISE
    places = range(hero_right - LOVE_BEAM_OVERLAP, scene.width - beam.width + 1, beam.width)
    shown = sum(blended_share_at(scene, beam, x, top, LOVE_BEAM_MIN_ALPHA) >= LOVE_BEAM_MIN_SHARE for x in places)
    return shown, len(places)
