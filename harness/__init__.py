# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The one harness for every suite that runs the real game: end-to-end tests, fault
runs, install tests and the benchmarks.

Modules, from the bottom up:
  process    spawn(), stop() (SIGTERM, then SIGKILL after a grace period), wait_until(),
             sleep_until(),
             Program: a started program's exit status and time, output, sanitizer
             reports, and through psutil its user, memory (VmRSS/VmHWM), CPU of the
             process and of each thread, open files and libraries.
  xdesktop   Desktop: Xvfb on a display number it picks itself (-displayfd), so that
             no two runs on the machine (any suite, any checkout, under ctest -j)
             share a display, with openbox; key down/up/hold/tap,
             X auto-repeat on and off, a key probe; Window: find by title, click,
             focus, close (alt+F4), holding(key) for a block, properties, size,
             screenshot.
  audio      PulseServer: a private null sink kept playing in real time; Recording of
             its monitor; levels, onsets and envelopes of recorded sound.
  load       CpuLoad: busy loops on chosen cores, ended by the run (and by a time limit);
             contextlib.nullcontext stands for an idle machine.
  weston     Compositor: a headless Weston with screenshots (weston-screenshooter).
  private_session
             Session: one run's private display (X, Wayland or none), home, runtime
             folder and audio server; start_program() and run() for every program run there.
  image      Image (numpy arrays of RGB and opacity), XWD reading, PNG through Pillow.
  geometry   the window's layout: title, size, scene and label offsets, menu bands.
  levels     the game's own facts (level table, scene, tick, screens, menu bands, HUD
             and credits texts, health bar, hero start and bobbing, enemy kinds), read
             from its aerolume_levelfacts program.
  readers    what a scene shows: which screen, menu, HUD, scenery, sprites, health bar,
             beams.
  game       Game: the game on a session (start with a chosen command, working folder
             and environment; screenshots, clicks on the label and bands, level starts,
             the hero; close() as a player closes it, finish() that also fails on an
             unclean end); GameSession: a session with a game, finished at its end.
  artefacts  Artefacts: a test's folder in the build tree for screenshots and logs.

Programs and folders come from the environment each suite's CMake registration
sets: AEROLUME_GAME (the built program), AEROLUME_ROOT (the source tree, where res/
and Sfx/ are), AEROLUME_LEVEL_FACTS (the level table printer) and AEROLUME_ARTEFACTS
(the suite's artefact folder). The package is
found through PYTHONPATH (the source tree's root).

Writing an end-to-end test: a file e2e/test_NAME.py with a unittest.TestCase whose
setUpClass takes its folder (cls.artefacts = Artefacts.for_test("NAME")) and, for
tests that share one game, enters a GameSession for the class
(cls.game = cls.enterClassContext(GameSession(cls.artefacts)), then
cls.game.start_level(N) if they play a level); tests that each need a fresh game
enter `with GameSession(self.artefacts, "run-name") as game:` themselves. Register
it with its time-out in e2e/CMakeLists.txt.

Every game a GameSession started is closed at the end the way a player closes it
(the window manager's close, as alt+F4 asks), and must then end by itself with
status 0 and no sanitizer report in its output; a game that has to be stopped
(SIGTERM, then SIGKILL), ends otherwise, or reports a leak fails the test. Drivers
that end the game on purpose some other way (a lost compositor, for example) check
that ending themselves.
Screenshots, the game's log and the servers' logs land in
BUILD/e2e/artifacts/NAME/ (fault runs: BUILD/tests/reliability/artifacts/,
install starts: BUILD/install-test/artifacts/). Waits inside a test (window,
menu, screen changes, exit) are shorter than the CTest time-out, so a hung game
fails with a message. One test alone: ctest -R e2e_NAME --output-on-failure.

Xvfb picks each run's X display number itself, so every suite, every build
folder and every developer on the machine can run at once under ctest -j."""
