# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reading the game's pictures off a screenshot: which screen shows, which level's
scenery, the HUD, the hero and other sprites, the health bar and the beams.

Every reader takes an Image of the scene (see scene_of) unless it says otherwise."""

import os
from functools import lru_cache

import numpy
from numpy.lib.stride_tricks import sliding_window_view

from .geometry import SCENE_IN_WINDOW, scene_size
from .image import OPAQUE, close_colours, image_from_png
from .levels import facts, level as level_row, menu_levels, night_level

HUD_TEXT_MIN_PIXELS = 20
MENU_MIN_SHARE = 0.99
CREDITS_MIN_SHARE = 0.9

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


def hud_text_colour():
    return tuple(facts()["hud"]["textColour"])


def hud_score_box():
    """(x, y, width, height) holding every pixel of the score's text."""
    return tuple(facts()["hud"]["scoreBox"])


def hud_goal_box():
    """(x, y, width, height) holding every pixel of the goal's text."""
    return tuple(facts()["hud"]["goalBox"])


def final_score_caption_box():
    """(x, y, width, height) holding every pixel of the credits' "final score" caption."""
    return tuple(facts()["credits"]["finalScoreCaptionBox"])


def project_root():
    """The source tree, where res/ and Sfx/ are (AEROLUME_ROOT)."""
    return os.environ["AEROLUME_ROOT"]


@lru_cache(maxsize=None)
def picture(name):
    """One of the game's own pictures, from res/Img."""
    return image_from_png(os.path.join(project_root(), "res", "Img", name))


def scene_of(window_image):
    """The scene part of a screenshot of the whole window."""
    return window_image.crop(*SCENE_IN_WINDOW, *scene_size())


def share_like_picture(scene, expected, tolerance=PICTURE_TOLERANCE, step=PICTURE_SAMPLE_STEP):
    """The share of sampled pixels that show `expected` at the same place."""
    seen = scene.pixels[:expected.height:step, :expected.width:step]
    return float(close_colours(seen, expected.pixels[::step, ::step], tolerance).mean())


def distinct_colours(pixels):
    """How many different colours an array of pixels holds."""
    return len(numpy.unique(pixels.reshape(-1, 3), axis=0))


def _probes(scene):
    for y in PROBE_ROWS:
        for x in PROBE_COLUMNS:
            run = scene.pixels[y, x:x + PROBE_LENGTH]
            # A flat run would be found in any picture with that colour.
            if distinct_colours(run) >= PROBE_MIN_DISTINCT_COLOURS:
                yield y, run.tobytes()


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


def _below_hud(scene):
    """Pixels sampled on a grid below the HUD."""
    _, top, _, height = hud_score_box()
    return scene.pixels[top + height::NIGHT_SAMPLE_STEP, ::NIGHT_SAMPLE_STEP]


def black_share(scene):
    return float((_below_hud(scene) == 0).all(axis=2).mean())


def mean_colour(scene):
    """The average colour below the HUD, sampled on a grid."""
    return tuple(_below_hud(scene).reshape(-1, 3).mean(axis=0).tolist())


def star_count(scene):
    """Lone lit pixels on black: the stars of the night sky."""
    dark = ~scene.pixels.any(axis=2)
    lit_inside = ~dark[1:-1, 1:-1]
    alone = dark[:-2, 1:-1] & dark[2:, 1:-1] & dark[1:-1, :-2] & dark[1:-1, 2:]
    return int((lit_inside & alone).sum())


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
    return int((scene.pixels[y0:y0 + height, x0:x0 + width] == hud_text_colour()).all(axis=2).sum())


def shows_hud_text(scene, box):
    return hud_text_pixels(scene, box) >= HUD_TEXT_MIN_PIXELS


def shows_hud(scene):
    return shows_hud_text(scene, hud_score_box()) and shows_hud_text(scene, hud_goal_box())


def shows_menu(scene):
    return share_like_picture(scene, picture("ManeMenu.ppm")) >= MENU_MIN_SHARE


def screen(name):
    """One of the names the game gives its screens (menu, play, level end, credits)."""
    if name not in facts()["screens"]:
        raise KeyError("the game has no screen named %r, only %s" % (name, facts()["screens"]))
    return name


def shown_screen(scene, level):
    """The game's name for the screen the scene shows while `level` is played or has just
    ended, or None. The fly-off keeps the level's scenery and score but neither the goal
    nor the bar's outline."""
    if share_like_picture(scene, picture("Credits.png")) >= CREDITS_MIN_SHARE:
        return screen("credits")
    if shows_menu(scene):
        return screen("menu")
    if scenery_level(scene) != level:
        return None
    if not shows_hud_text(scene, hud_goal_box()) and outline_faults(scene):
        return screen("level end")
    return screen("play")


def shown_level(scene):
    """The level in play on the scene, or None when no level is in play."""
    return scenery_level(scene) if shows_hud(scene) else None


def _sprite_keys(sprite):
    """The most varied runs of opaque pixels in the sprite's left part, at most one a row,
    as (x, y, bytes): rare enough in a scene to find the sprite quickly."""
    starts = int(sprite.width * SPRITE_KEY_COLUMN_SHARE) - SPRITE_KEY_LENGTH
    if starts <= 0:
        return []
    span = slice(0, starts + SPRITE_KEY_LENGTH - 1)
    opaque_runs = sliding_window_view(sprite.opaque()[:, span], SPRITE_KEY_LENGTH, axis=1).all(axis=2)
    # Each colour as one number, so that a run's colours can be sorted and counted.
    packed = sprite.pixels[:, span].astype(numpy.int32) @ numpy.array([1 << 16, 1 << 8, 1], dtype=numpy.int32)
    sorted_runs = numpy.sort(sliding_window_view(packed, SPRITE_KEY_LENGTH, axis=1), axis=2)
    variety = numpy.where(opaque_runs, 1 + (numpy.diff(sorted_runs, axis=2) != 0).sum(axis=2), 0)
    # The first run of a row with the most colours; rows with more colours first.
    best_start = variety.argmax(axis=1)
    best = variety[numpy.arange(sprite.height), best_start]
    rows = sorted(numpy.flatnonzero(best).tolist(), key=lambda y: -best[y])[:SPRITE_KEY_COUNT]
    return [(int(best_start[y]), y, sprite.row_bytes(y, int(best_start[y]), SPRITE_KEY_LENGTH)) for y in rows]


def _overlap(scene, sprite, left, top):
    """The parts of the scene and of the sprite that lie on each other with the sprite's
    corner at (left, top): (scene pixels, sprite pixels, sprite opacity)."""
    x0, y0 = max(0, -left), max(0, -top)
    x1, y1 = min(sprite.width, scene.width - left), min(sprite.height, scene.height - top)
    if x1 <= x0 or y1 <= y0:
        return None
    alpha = sprite.alpha if sprite.alpha is not None else numpy.full(sprite.pixels.shape[:2], OPAQUE, numpy.uint8)
    return (scene.pixels[top + y0:top + y1, left + x0:left + x1], sprite.pixels[y0:y1, x0:x1],
            alpha[y0:y1, x0:x1])


def sprite_share_at(scene, sprite, left, top):
    """The share of the sprite's opaque pixels that the scene shows exactly, with the sprite at (left, top)."""
    overlap = _overlap(scene, sprite, left, top)
    if overlap is None:
        return 0.0
    seen, wanted, alpha = overlap
    opaque = alpha == OPAQUE
    total = int(opaque.sum())
    return int(((seen == wanted).all(axis=2) & opaque).sum()) / total if total else 0.0


def shows_blended(pixels, colour, alpha):
    """Whether pixels may be `colour` painted with `alpha` over anything at all: for one
    pixel, or pixel by pixel for arrays of them (and of colours and opacities)."""
    cover = numpy.asarray(alpha, dtype=float)[..., numpy.newaxis] / 255
    painted = numpy.asarray(colour, dtype=float) * cover
    seen = numpy.asarray(pixels, dtype=float)
    return ((painted - BLEND_ROUNDING <= seen) & (seen <= painted + 255 * (1 - cover) + BLEND_ROUNDING)).all(axis=-1)


def blended_share_at(scene, sprite, left, top, min_alpha):
    """The share of the sprite's pixels of at least `min_alpha` that the scene shows painted over something."""
    overlap = _overlap(scene, sprite, left, top)
    if overlap is None:
        return 0.0
    seen, wanted, alpha = overlap
    counted = alpha >= min_alpha
    if not counted.any():
        return 0.0
    return float(shows_blended(seen[counted], wanted[counted], alpha[counted]).mean())


def find_sprite(scene, sprite):
    """The top-left corner where the scene shows the sprite's opaque pixels, or None."""
    candidates = set()
    scene_bytes = scene.pixels.tobytes()
    for key_x, key_y, run in _sprite_keys(sprite):
        at = scene_bytes.find(run)
        while at >= 0:
            if at % 3 == 0:
                x, y = (at // 3) % scene.width, (at // 3) // scene.width
                candidates.add((x - key_x, y - key_y))
            at = scene_bytes.find(run, at + 1)
    scored = [(sprite_share_at(scene, sprite, x, y), (x, y)) for x, y in candidates]
    good = [(share, at) for share, at in scored if share >= SPRITE_MATCH_SHARE]
    return max(good)[1] if good else None


# The health bar. Its outline is painted with a pen centred on the bar's edge
# pixels; the fill then covers the bar's own rows and columns, so only the pen's
# outer half stays the outline's own colour: the rows above and below the bar
# (from its first column to the column right of it), the column left of it
# (between those rows) and the column right of it (including those rows).


def outline_colour():
    return tuple(facts()["healthBar"]["outlineColour"])


def _bar():
    """(left, top, width, height) of the full bar."""
    return tuple(facts()["healthBar"]["outline"])


def fill_left():
    return _bar()[0]


def fill_full_width():
    return _bar()[2]


def fill_middle_row():
    _, top, _, height = _bar()
    return top + (height - 1) // 2


def outline_pixels():
    left, top, width, height = _bar()
    outer = facts()["healthBar"]["outlineWidth"] // 2
    top_row, bottom_row = top - outer, top + height - 1 + outer
    left_column, right_column = left - outer, left + width - 1 + outer
    rows = [(x, y) for y in (top_row, bottom_row) for x in range(left, right_column + 1)]
    side = [(left_column, y) for y in range(top_row + 1, bottom_row)]
    right = [(right_column, y) for y in range(top_row, bottom_row + 1)]
    return rows + side + right


def outline_faults(scene):
    """The outline pixels that do not show the outline colour, as (x, y, colour shown)."""
    columns, rows = numpy.array(outline_pixels()).T
    seen = scene.pixels[rows, columns]
    return [(int(columns[i]), int(rows[i]), tuple(seen[i].tolist()))
            for i in numpy.flatnonzero((seen != outline_colour()).any(axis=1))]


def fill_colour(health_ratio):
    """Green at full health through yellow at the game's threshold to red at none."""
    rule = facts()["healthBar"]
    full = rule["fullChannel"]
    if health_ratio > rule["colourThreshold"]:
        return (int((1.0 - health_ratio) * rule["upperRedFactor"]), full, 0)
    return (full, int(health_ratio * rule["lowerGreenFactor"]), 0)


def looks_filled(pixels, colour):
    """Whether a pixel (or each of an array of them) may show the fill in `colour`."""
    return shows_blended(pixels, colour, facts()["healthBar"]["fillAlpha"])


def fill_width(scene, colour):
    """How many columns from the bar's left edge on show the fill in the given colour."""
    left, full = fill_left(), fill_full_width()
    filled = looks_filled(scene.pixels[fill_middle_row(), left:left + full], colour)
    return full if filled.all() else int(filled.argmin())


def expected_fill_width(health, full_health):
    return int(health / full_health * fill_full_width())


def read_health(scene, full_health):
    """The health the bar shows: the one whose fill width and colour the scene has, or None."""
    for health in range(full_health, 0, -1):
        colour = fill_colour(health / full_health)
        width = expected_fill_width(health, full_health)
        just_right = scene.pixels[fill_middle_row(), fill_left() + width]
        if fill_width(scene, colour) == width and not looks_filled(just_right, colour):
            return health
    colours = [fill_colour(health / full_health) for health in range(1, full_health + 1)]
    return None if looks_filled(scene.pixels[fill_middle_row(), fill_left()], colours).any() else 0


# The beams, placed as the level table says: from the hero's top or bottom edge
# row, lines from a few columns right of the hero and a picture over their start,
# or a row of pictures.
# A line of the beam is painted with the game's one pen, 2 pixels wide since the
# health bar's outline set it, which covers the row above the line's own as well;
# a later line covers an earlier one.
LINE_PEN_ROWS = 2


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


def _beam_line_pixels(scene, level, hero_right, edge_row):
    """From just right of the beam picture to the scene's last column: the columns, and
    for each beam row its colour and what the scene shows there."""
    first = hero_right + beam_picture_end(level)
    rows = [(edge_row + dy, colour, scene.pixels[edge_row + dy, first:]) for dy, colour in beam_line_rows(level)]
    return numpy.arange(first, scene.width), rows


def line_beam_faults(scene, level, hero_right, edge_row):
    """Beam pixels, from just right of the beam picture to the scene's last column, that are off."""
    columns, rows = _beam_line_pixels(scene, level, hero_right, edge_row)
    faults = []
    for y, colour, seen in rows:
        off = numpy.flatnonzero((seen != colour).any(axis=1))
        faults += [(int(columns[i]), y, tuple(seen[i].tolist()), colour) for i in off]
    return faults


def line_beam_columns(scene, level, hero_right, edge_row):
    """How many columns right of the beam picture show every beam row in its colour."""
    columns, rows = _beam_line_pixels(scene, level, hero_right, edge_row)
    shown = numpy.ones(len(columns), dtype=bool)
    for _, colour, seen in rows:
        shown &= (seen == colour).all(axis=1)
    return int(shown.sum())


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
