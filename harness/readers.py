# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reading the game's pictures off a screenshot: which screen shows, which level's
scenery, the HUD, the hero and other sprites, the health bar and the beams.

Every reader takes an Image of the scene (see scene_of) unless it says otherwise."""

import os
from functools import lru_cache

from .geometry import SCENE_IN_WINDOW, SCENE_SIZE
from .image import close_colours, image_from_png
from .levels import level as level_row, menu_levels, night_level

HUD_TEXT_COLOUR = (255, 220, 220)
HUD_SCORE_BOX = (0, 15, 300, 45)
HUD_GOAL_BOX = (790, 15, 234, 45)
HUD_TEXT_MIN_PIXELS = 20
MENU_MIN_SHARE = 0.99

# Probes for telling sceneries apart: short runs of pixels below the HUD,
# looked for anywhere in each row of a scenery, which scrolls sideways only.
PROBE_ROWS = range(80, 640, 40)
PROBE_COLUMNS = (24, 150, 280, 420, 560, 700, 830, 960)
PROBE_LENGTH = 24
PROBE_MIN_DISTINCT_COLOURS = 3
SCENERY_MATCH_SHARE = 0.4
NIGHT_BLACK_SHARE = 0.85
NIGHT_SAMPLE_STEP = 4
PICTURE_SAMPLE_STEP = 4
PICTURE_TOLERANCE = 3
# Runs of sprite pixels used to find the sprite, taken from its left part:
# the beam picture may cover the sprite's right end.
SPRITE_KEY_LENGTH = 6
SPRITE_KEY_COLUMN_SHARE = 0.6
SPRITE_KEY_COUNT = 12
SPRITE_MATCH_SHARE = 0.8
BLEND_ROUNDING = 2


def project_root():
    """The source tree, where res/ and Sfx/ are (AEROLUME_ROOT)."""
    return os.environ["AEROLUME_ROOT"]


@lru_cache(maxsize=None)
def picture(name):
    """One of the game's own pictures, from res/Img."""
    return image_from_png(os.path.join(project_root(), "res", "Img", name))


def scene_of(window_image):
    """The scene part of a screenshot of the whole window."""
    return window_image.crop(*SCENE_IN_WINDOW, *SCENE_SIZE)


def share_like_picture(scene, expected, tolerance=PICTURE_TOLERANCE, step=PICTURE_SAMPLE_STEP):
    """The share of sampled pixels that show `expected` at the same place."""
    total = alike = 0
    for y in range(0, expected.height, step):
        for x in range(0, expected.width, step):
            total += 1
            alike += close_colours(scene.pixel(x, y), expected.pixel(x, y), tolerance)
    return alike / total


def _probes(scene):
    for y in PROBE_ROWS:
        for x in PROBE_COLUMNS:
            run = scene.row_bytes(y, x, PROBE_LENGTH)
            colours = {run[i:i + 3] for i in range(0, len(run), 3)}
            # A flat run would be found in any picture with that colour.
            if len(colours) >= PROBE_MIN_DISTINCT_COLOURS:
                yield y, run


def _found_in_row(run, row_twice):
    at = row_twice.find(run)
    while at >= 0 and at % 3:
        at = row_twice.find(run, at + 1)
    return at >= 0


def scenery_share(scene, scenery):
    """The share of textured probes of the scene found in the same row of the scenery."""
    probes = list(_probes(scene))
    if not probes:
        return 0.0
    # Two copies side by side hold every sideways scroll of the picture.
    rows = {y: scenery.row_bytes(y) * 2 for y, _ in probes}
    return sum(_found_in_row(run, rows[y]) for y, run in probes) / len(probes)


def black_share(scene):
    total = black = 0
    for y in range(HUD_SCORE_BOX[1] + HUD_SCORE_BOX[3], scene.height, NIGHT_SAMPLE_STEP):
        for x in range(0, scene.width, NIGHT_SAMPLE_STEP):
            total += 1
            black += scene.pixel(x, y) == (0, 0, 0)
    return black / total


def mean_colour(scene):
    """The average colour below the HUD, sampled on a grid."""
    samples = [scene.pixel(x, y) for y in range(HUD_SCORE_BOX[1] + HUD_SCORE_BOX[3], scene.height, NIGHT_SAMPLE_STEP)
               for x in range(0, scene.width, NIGHT_SAMPLE_STEP)]
    return tuple(sum(channel) / len(samples) for channel in zip(*samples))


def star_count(scene):
    """Lone lit pixels on black: the stars of the night sky."""
    count = 0
    black = (0, 0, 0)
    for y in range(1, scene.height - 1):
        row = scene.row_bytes(y)
        for x in range(1, scene.width - 1):
            if row[3 * x:3 * x + 3] != b"\x00\x00\x00" and all(
                    scene.pixel(nx, ny) == black for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))):
                count += 1
    return count


def sceneries():
    """The scenery picture of each level the menu starts, but the night level's."""
    return {level.number: level.scenery_picture for level in menu_levels() if level.scenery_picture}


def scenery_level(scene):
    """The menu level whose background the scene shows (the night level for a black sky), or None."""
    shares = {level: scenery_share(scene, picture(name)) for level, name in sceneries().items()}
    matching = [level for level, share in shares.items() if share >= SCENERY_MATCH_SHARE]
    if len(matching) == 1:
        return matching[0]
    if not matching and black_share(scene) >= NIGHT_BLACK_SHARE:
        return night_level()
    return None


def hud_text_pixels(scene, box):
    """How many pixels of the box (x, y, width, height) are exactly the HUD's text colour."""
    x0, y0, width, height = box
    wanted = bytes(HUD_TEXT_COLOUR)
    return sum(scene.row_bytes(y, x0, width)[i:i + 3] == wanted
               for y in range(y0, y0 + height) for i in range(0, width * 3, 3))


def shows_hud(scene):
    return (hud_text_pixels(scene, HUD_SCORE_BOX) >= HUD_TEXT_MIN_PIXELS
            and hud_text_pixels(scene, HUD_GOAL_BOX) >= HUD_TEXT_MIN_PIXELS)


def shows_menu(scene):
    return share_like_picture(scene, picture("ManeMenu.png")) >= MENU_MIN_SHARE


def shown_level(scene):
    """The level in play on the scene, or None when no level is in play."""
    return scenery_level(scene) if shows_hud(scene) else None


def _sprite_keys(sprite):
    """The most varied runs of opaque pixels in the sprite's left part, at most one a row,
    as (x, y, bytes): rare enough in a scene to find the sprite quickly."""
    best_of_row = {}
    last_column = int(sprite.width * SPRITE_KEY_COLUMN_SHARE) - SPRITE_KEY_LENGTH
    for y in range(sprite.height):
        for x in range(0, last_column):
            if all(sprite.opacity(x + i, y) == 255 for i in range(SPRITE_KEY_LENGTH)):
                run = sprite.row_bytes(y, x, SPRITE_KEY_LENGTH)
                variety = len({run[i:i + 3] for i in range(0, len(run), 3)})
                if variety > best_of_row.get(y, (0,))[0]:
                    best_of_row[y] = (variety, x, run)
    chosen = sorted(best_of_row.items(), key=lambda row: -row[1][0])[:SPRITE_KEY_COUNT]
    return [(x, y, run) for y, (_, x, run) in chosen]


def sprite_share_at(scene, sprite, left, top):
    """The share of the sprite's opaque pixels that the scene shows exactly, with the sprite at (left, top)."""
    total = alike = 0
    for y in range(sprite.height):
        for x in range(sprite.width):
            if sprite.opacity(x, y) != 255:
                continue
            sx, sy = left + x, top + y
            if 0 <= sx < scene.width and 0 <= sy < scene.height:
                total += 1
                alike += scene.pixel(sx, sy) == sprite.pixel(x, y)
    return alike / total if total else 0.0


def shows_blended(pixel, colour, alpha):
    """Whether a pixel may be `colour` painted with `alpha` over anything at all."""
    cover = alpha / 255
    return all(channel * cover - BLEND_ROUNDING <= seen <= channel * cover + 255 * (1 - cover) + BLEND_ROUNDING
               for seen, channel in zip(pixel, colour))


def blended_share_at(scene, sprite, left, top, min_alpha):
    """The share of the sprite's pixels of at least `min_alpha` that the scene shows painted over something."""
    total = alike = 0
    for y in range(sprite.height):
        for x in range(sprite.width):
            alpha = sprite.opacity(x, y)
            if alpha < min_alpha or not (0 <= left + x < scene.width and 0 <= top + y < scene.height):
                continue
            total += 1
            alike += shows_blended(scene.pixel(left + x, top + y), sprite.pixel(x, y), alpha)
    return alike / total if total else 0.0


def find_sprite(scene, sprite):
    """The top-left corner where the scene shows the sprite's opaque pixels, or None."""
    candidates = set()
    for key_x, key_y, run in _sprite_keys(sprite):
        at = scene.rgb.find(run)
        while at >= 0:
            if at % 3 == 0:
                x, y = (at // 3) % scene.width, (at // 3) // scene.width
                candidates.add((x - key_x, y - key_y))
            at = scene.rgb.find(run, at + 1)
    scored = [(sprite_share_at(scene, sprite, x, y), (x, y)) for x, y in candidates]
    good = [(share, at) for share, at in scored if share >= SPRITE_MATCH_SHARE]
    return max(good)[1] if good else None


# The health bar.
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


# The beams, placed as the level table says: from the hero's top or bottom edge
# row, lines from a few columns right of the hero and a picture over their start,
# or a row of pictures.
# A line of the beam is painted with the game's one pen, 2 pixels wide since the
# health bar's outline set it, which covers the row above the line's own as well;
# a later line covers an earlier one.
LINE_PEN_ROWS = 2
OPAQUE = 255


def hero_edges(level, hero_at):
    """(right edge column, beam edge row) of the level's hero drawn with its corner at hero_at."""
    row = level_row(level)
    hero = picture(row.hero_picture)
    edge_row = hero_at[1] + (hero.height if row.beam["edge"] == "bottom" else 0)
    return hero_at[0] + hero.width, edge_row


def beam_line_rows(level):
    """What the opaque lines of a level's beam show, counted from its edge row: (dy, colour)
    from the top row down."""
    shown = {}
    for line in level_row(level).beam["lines"]:
        *colour, alpha = line["rgba"]
        for row in line["rows"]:
            for covered in range(row - LINE_PEN_ROWS + 1, row + 1):
                shown[covered] = tuple(colour) if alpha == OPAQUE else None
    return [(dy, colour) for dy, colour in sorted(shown.items()) if colour is not None]


def beam_picture_end(level):
    """How many columns right of the hero's right edge the beam's picture ends."""
    place = level_row(level).beam["picture"]
    return place["dx"] + place["width"]


def line_beam_faults(scene, level, hero_right, edge_row):
    """Beam pixels, from just right of the beam picture to the scene's last column, that are off."""
    faults = []
    for dy, colour in beam_line_rows(level):
        y = edge_row + dy
        for x in range(hero_right + beam_picture_end(level), scene.width):
            if scene.pixel(x, y) != colour:
                faults.append((x, y, scene.pixel(x, y), colour))
    return faults


def line_beam_columns(scene, level, hero_right, edge_row):
    """How many columns right of the beam picture show every beam row in its colour."""
    rows = beam_line_rows(level)
    return sum(all(scene.pixel(x, edge_row + dy) == colour for dy, colour in rows)
               for x in range(hero_right + beam_picture_end(level), scene.width))


BEAM_PICTURE_MIN_SHARE = 0.95
# The love beam's picture is translucent all over; its most opaque pixels tell it from the sky.
BEAM_PICTURE_MIN_ALPHA = 220


def picture_beam_copies(scene, level, hero_right, edge_row):
    """(copies shown, copies that fit) of a level's beam picture along its row."""
    row = level_row(level)
    beam = picture(row.beam_picture)
    place = row.beam["picture"]
    top = edge_row + place["dy"]
    places = range(hero_right + place["dx"], scene.width - beam.width + 1, beam.width)
    shown = sum(blended_share_at(scene, beam, x, top, BEAM_PICTURE_MIN_ALPHA) >= BEAM_PICTURE_MIN_SHARE
                for x in places)
    return shown, len(places)
