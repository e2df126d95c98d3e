# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the installed game as a native Wayland client of a headless Weston,
checks from a screenshot of the compositor's output that the window shows the menu
picture at its place, then ends the compositor: the game must notice the broken
connection and end by itself, without a crash and without a sanitizer report.

    wayland-start.py INSTALLED_PREFIX
    (AEROLUME_BINDIR: the launcher's folder under the prefix; AEROLUME_ROOT,
    AEROLUME_LEVEL_FACTS, AEROLUME_ARTEFACTS as for every harness run)
"""

import os
import sys

from harness.artefacts import Artefacts
from harness.geometry import SCENE_IN_WINDOW, scene_size
from harness.process import wait_until
from harness.readers import MENU_MIN_SHARE, picture, share_like_picture
from harness.private_session import Session
from harness.weston import window_corner

START_FOLDER = "/tmp"
MENU_SECONDS = 20.0
MENU_POLL_SECONDS = 0.5
EXIT_SECONDS = 15.0
SHIFTED_MENU_MAX_SHARE = 0.9
# What Qt's Wayland plugin says before it leaves on a lost compositor.
BROKEN_CONNECTION = "The Wayland connection broke"


def menu_at_its_place(shot):
    corner = window_corner(shot)
    if corner is None:
        return None
    x0, y0 = corner[0] + SCENE_IN_WINDOW[0], corner[1] + SCENE_IN_WINDOW[1]
    if x0 + scene_size()[0] + 1 > shot.width or y0 + scene_size()[1] + 1 > shot.height:
        return None
    share = share_like_picture(shot.crop(x0, y0, *scene_size()), picture("ManeMenu.ppm"))
    return (corner, x0, y0) if share >= MENU_MIN_SHARE else None


def main():
    launcher = os.path.join(sys.argv[1], os.environ["AEROLUME_BINDIR"], "aerolume")
    artefacts = Artefacts.for_test("wayland")
    failures = []
    with Session(artefacts.folder_for("desktop"), display="wayland") as session:
        game = session.start_program([launcher], "game", cwd=START_FOLDER)
        compositor = session.compositor

        def shows_menu():
            if not game.running():
                raise AssertionError("the game ended with status %d before its menu showed:\n%s"
                                     % (game.returncode, game.output()))
            shot = compositor.screenshot()
            artefacts.keep(shot, "output")
            found = menu_at_its_place(shot)
            return found and (shot, found)

        shot, (corner, x0, y0) = wait_until(shows_menu, MENU_SECONDS, "the menu picture in the game's window",
                                            MENU_POLL_SECONDS)
        print("window at %r of the output, the menu picture at (%d, %d)" % (corner, x0, y0))
        menu = picture("ManeMenu.ppm")
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            shifted = share_like_picture(shot.crop(x0 + dx, y0 + dy, *scene_size()), menu)
            if shifted >= SHIFTED_MENU_MAX_SHARE:
                failures.append("the menu picture also matches one pixel off, at (%d, %d): %.2f"
                                % (dx, dy, shifted))

        compositor.stop()
        code, seconds = game.wait_for_exit(EXIT_SECONDS)
        print("the game ended %.2f s after the compositor, with status %d" % (seconds, code))
        said = game.output()
        if code < 0:
            failures.append("the game was ended by signal %d" % -code)
        if BROKEN_CONNECTION not in said:
            failures.append("the game did not report the lost compositor; it said:\n" + said)
        if game.sanitizer_report():
            failures.append("a sanitizer reported: " + game.sanitizer_report())
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
