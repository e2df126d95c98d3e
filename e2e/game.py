# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game as a player sees it: one running program, its window, and what its pictures show."""

import os
import shutil
import time
from functools import lru_cache

from desktop import Desktop, spawn, stop, wait_until
from screen import close_colours, image_from_png

TITLE = "Aerolume"
WINDOW_SIZE = (1050, 680)
# The label sits at (11, 11) of the window and shows the scene at its left edge,
# centred vertically in its 658 rows: 9 rows lower.
LABEL_IN_WINDOW = (11, 11)
SCENE_IN_WINDOW = (11, 20)
SCENE_SIZE = (1024, 640)
TICK_SECONDS = 0.040
HERO_SPEED = {1: 10, 2: 20, 3: 40}
HERO_START = (512, 320)
BOB_AMPLITUDE = 25
MOVE_SETTLE_SECONDS = 0.2
# A held key moves the hero once a tick. A busy machine may delay ticks, so a
# hold may give fewer, but never more than it lasts plus the keys' own latency.
LEAST_TICK_SHARE = 0.7
LATENCY_TICKS = 2
# A label-x inside each menu band.
BAND_CENTRE = {1: 170, 2: 510, 3: 850}
BAND_ROW = 320
SCENERY = {1: "SorlaScenery.png", 2: "KestraScenery.png"}
HERO_PICTURE = {1: "Sorla.png", 2: "Kestra.png", 3: "Ombrel.png"}
HUD_TEXT_COLOUR = (255, 220, 220)
HUD_SCORE_BOX = (0, 15, 300, 45)
HUD_GOAL_BOX = (790, 15, 234, 45)
HUD_TEXT_MIN_PIXELS = 20
WINDOW_START_SECONDS = 20.0
SCREEN_CHANGE_SECONDS = 10.0
SCREEN_POLL_SECONDS = 0.2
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


def travel_range(level, seconds, slack=0):
    """The least and the most pixels the hero may travel while a key is held `seconds`."""
    ticks = seconds / TICK_SECONDS
    speed = HERO_SPEED[level]
    return speed * ticks * LEAST_TICK_SHARE - slack, speed * (ticks + LATENCY_TICKS) + slack


def project_root():
    return os.environ["AEROLUME_ROOT"]


@lru_cache(maxsize=None)
def picture(name):
    return image_from_png(os.path.join(project_root(), "res", "Img", name))


def scene_of(window_image):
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


def scenery_level(scene):
    """The level whose background the scene shows: 1, 2, 3 (night sky) or None."""
    shares = {level: scenery_share(scene, picture(name)) for level, name in SCENERY.items()}
    matching = [level for level, share in shares.items() if share >= SCENERY_MATCH_SHARE]
    if len(matching) == 1:
        return matching[0]
    if not matching and black_share(scene) >= NIGHT_BLACK_SHARE:
        return 3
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


class Artefacts:
    """Numbered screenshots and logs of one test, kept in the build tree."""

    def __init__(self, test_name):
        self.folder = os.path.join(os.environ["AEROLUME_E2E_ARTIFACTS"], test_name)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.count = 0

    def path(self, name):
        return os.path.join(self.folder, name)

    def keep(self, image, label):
        self.count += 1
        path = self.path("%03d-%s.png" % (self.count, label))
        image.save_png(path)
        return path


class GameSession:
    """The built program on a desktop of its own, from its menu on."""

    def __init__(self, artefacts, key_repeat=False, extra_env=None, run_name="game"):
        self.artefacts = artefacts
        self.key_repeat = key_repeat
        self.extra_env = extra_env or {}
        self.run_name = run_name
        self.desktop = None
        self.process = None
        self.window = None

    def __enter__(self):
        workdir = self.artefacts.path(self.run_name + "-desktop")
        os.makedirs(workdir, exist_ok=True)
        self.desktop = Desktop(workdir)
        try:
            self.desktop.start()
            self.desktop.set_key_repeat(self.key_repeat)
            self.launch()
        except BaseException:
            self.close()
            raise
        return self

    def launch(self):
        env = dict(self.desktop.env, **self.extra_env)
        # Started the way the player starts it: from the project root, where ./Sfx/ is.
        self.process = spawn([os.environ["AEROLUME_GAME"]], env,
                             self.artefacts.path(self.run_name + ".log"), cwd=project_root())
        self.window = self.desktop.find_window(TITLE, WINDOW_START_SECONDS)
        wait_until(self.window.has_focus, WINDOW_START_SECONDS, "the game window to get the focus")
        self.wait_for_scene(shows_menu, "the menu", WINDOW_START_SECONDS)

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        if self.process is not None:
            stop(self.process)
        if self.desktop is not None:
            self.desktop.stop()

    def still_running(self):
        return self.process.poll() is None

    def loaded_libraries(self):
        """The file names of the shared libraries the game has loaded so far."""
        with open("/proc/%d/maps" % self.process.pid) as maps:
            return {os.path.basename(line.split()[-1]) for line in maps if "/" in line}

    def shot(self, label):
        """A screenshot of the whole window, kept as an artefact."""
        if not self.still_running():
            raise AssertionError("the game exited with status %d" % self.process.returncode)
        image = self.window.screenshot()
        self.artefacts.keep(image, "%s-%s" % (self.run_name, label))
        return image

    def scene(self, label):
        return scene_of(self.shot(label))

    def wait_for_scene(self, condition, what, timeout=SCREEN_CHANGE_SECONDS, interval=SCREEN_POLL_SECONDS):
        """The first scene for which condition(scene) is true."""
        def check():
            scene = self.scene("waiting-" + what.replace(" ", "-"))
            return scene if condition(scene) else None
        return wait_until(check, timeout, what, interval)

    def press_label(self, x, y, button=1):
        self.window.click(LABEL_IN_WINDOW[0] + x, LABEL_IN_WINDOW[1] + y, button)

    def choose_band(self, level):
        self.press_label(BAND_CENTRE[level], BAND_ROW)

    def start_level(self, level):
        self.choose_band(level)
        return self.wait_for_scene(lambda scene: shown_level(scene) == level, "level %d to start" % level)

    def hero_at(self, scene, level):
        """The drawn top-left corner of the hero, found by its picture."""
        return find_sprite(scene, picture(HERO_PICTURE[level]))

    def find_hero(self, level, label):
        scene = self.scene(label)
        hero = self.hero_at(scene, level)
        if hero is None:
            raise AssertionError("the level-%d hero is not on the scene (%s)" % (level, label))
        return hero

    def hero_travel(self, level, key, seconds):
        """The hero's drawn corner before and after holding a key for `seconds`."""
        before = self.find_hero(level, "before-" + key)
        self.window.hold_key(key, seconds)
        # The drawn position follows the hero on the next bobbing tick.
        time.sleep(MOVE_SETTLE_SECONDS)
        return before, self.find_hero(level, "after-" + key)
