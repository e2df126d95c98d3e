# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What every end-to-end test class shares: its artefact folder and the game it plays."""

import unittest

from harness.artefacts import Artefacts
from harness.game import GameSession


class GameTestCase(unittest.TestCase):
    """A test class whose tests play one game on a desktop of its own, started in
    setUpClass and ended after the last test (cls.game, a harness.game.Game).

    ARTEFACTS names the folder its screenshots and logs go to; KEY_REPEAT is the X
    server's auto-repeat at the start; LEVEL, when set, is started from the menu
    (its first scene in cls.first_scene) after prepare_game(). A class whose tests
    each need a fresh game sets SHARED_GAME to False and calls new_game()."""

    ARTEFACTS = None
    SHARED_GAME = True
    KEY_REPEAT = False
    LEVEL = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.artefacts = Artefacts.for_test(cls.ARTEFACTS)
        if not cls.SHARED_GAME:
            return
        cls.game = cls.enterClassContext(GameSession(cls.artefacts, key_repeat=cls.KEY_REPEAT))
        cls.prepare_game()
        if cls.LEVEL is not None:
            cls.first_scene = cls.game.start_level(cls.LEVEL)

    @classmethod
    def prepare_game(cls):
        """Runs with the shared game on its menu, before LEVEL starts."""

    @classmethod
    def new_game(cls, name, **options):
        """A fresh game on a desktop of its own, as a context manager giving the Game."""
        return GameSession(cls.artefacts, name, **options)
