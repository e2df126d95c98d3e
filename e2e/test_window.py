# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's window as the window manager and the player first see it."""

import re
import time
import unittest

import numpy

from harness.artefacts import Artefacts
from harness.game import GameSession
from harness.geometry import SCENE_IN_WINDOW, TITLE, WINDOW_SIZE, scene_size
from harness.levels import facts
from harness.readers import MENU_MIN_SHARE, picture, share_like_picture

# The menu's panels are split by one-pixel lines in a colour of their own.
PANEL_BORDER_COLUMNS = facts()["menu"]["panelBorders"]
SHIFTED_MENU_MAX_SHARE = 0.9
RESIZE_SETTLE_SECONDS = 1.0
ICON_SIZE_PATTERN = re.compile(r"Icon \((\d+) x (\d+)\)")


class WindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.artefacts = Artefacts.for_test("window")
        cls.game = cls.enterClassContext(GameSession(cls.artefacts))

    def test_title_and_size(self):
        # The window is found by its exact title; it must be of the game's fixed size.
        self.assertEqual(self.game.desktop.window_title(self.game.window.wid), TITLE)
        self.assertIn('WM_NAME(STRING) = "%s"' % TITLE, self.game.window.property("WM_NAME"))
        self.assertEqual(self.game.window.size(), WINDOW_SIZE)

    def test_size_hints_fix_the_size(self):
        # The window manager is told that the smallest and the largest size are the same.
        hints = self.game.window.property("WM_NORMAL_HINTS")
        self.assertIn("program specified minimum size: %d by %d" % WINDOW_SIZE, hints)
        self.assertIn("program specified maximum size: %d by %d" % WINDOW_SIZE, hints)

    def test_window_manager_cannot_resize(self):
        # A resize asked of the window manager is held to the hints.
        self.game.window.request_size(WINDOW_SIZE[0] - 250, WINDOW_SIZE[1] - 180)
        time.sleep(RESIZE_SETTLE_SECONDS)
        self.assertEqual(self.game.window.size(), WINDOW_SIZE)
        self.game.shot("after-resize-request")

    def test_window_icon(self):
        icon = ICON_SIZE_PATTERN.search(self.game.window.property("_NET_WM_ICON"))
        self.assertIsNotNone(icon, "the window has no icon")
        self.assertGreater(int(icon.group(1)), 0)

    def test_menu_fills_the_scene_at_its_place(self):
        # The whole menu picture shows at (11, 20) of the window, and not one pixel off.
        window = self.game.shot("menu")
        menu = picture("ManeMenu.ppm")
        x0, y0 = SCENE_IN_WINDOW
        self.assertGreaterEqual(share_like_picture(window.crop(x0, y0, *scene_size()), menu), MENU_MIN_SHARE)
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            with self.subTest(shift=(dx, dy)):
                shifted = window.crop(x0 + dx, y0 + dy, *scene_size())
                self.assertLess(share_like_picture(shifted, menu), SHIFTED_MENU_MAX_SHARE)

    def test_panel_borders_at_their_window_columns(self):
        # The panels' border lines show at their scene columns, offset by the scene's place in the window.
        window = self.game.shot("menu-borders")
        menu = picture("ManeMenu.ppm")
        x0, y0 = SCENE_IN_WINDOW
        for column in PANEL_BORDER_COLUMNS:
            with self.subTest(scene_column=column, window_column=x0 + column):
                line = menu.pixels[:, column]
                beside = menu.pixels[:, [column - 1, column + 1]].reshape(-1, 3)
                self.assertFalse((line[:, numpy.newaxis] == beside).all(axis=2).any(),
                                 "the border line shares colours with its neighbours")
                shown = window.pixels[y0:y0 + scene_size()[1], x0 + column]
                numpy.testing.assert_array_equal(shown, line)
                for side in (-1, 1):
                    shown_beside = window.pixels[y0:y0 + scene_size()[1], x0 + column + side]
                    self.assertFalse(numpy.array_equal(shown_beside, line))


if __name__ == "__main__":
    unittest.main(verbosity=2)
