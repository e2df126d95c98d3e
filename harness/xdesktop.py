# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X screen (Xvfb) with a window manager (openbox), real input into its
windows (xdotool, the X test extension) and screenshots of them (xwd)."""

import contextlib
import os
import select
import subprocess
import time

from .image import image_from_xwd
from .process import TestEnvironmentError, spawn, stop, wait_until

SCREEN_GEOMETRY = "1280x800x24"
SERVER_START_SECONDS = 10.0
WINDOW_MANAGER_START_SECONDS = 10.0
# On a busy machine openbox now and then exits at once on a screen that takes every
# other client; a fresh start of it then manages the screen. Each try keeps its log.
WINDOW_MANAGER_TRIES = 3
# A modifier alone: on a screen without windows it reaches nobody and asks for nothing.
FIRST_KEY = "shift"
PROBE_WINDOW_TITLE = "key-probe"
# Small and in a corner, so that it covers no part of the game's scene that a test reads.
PROBE_WINDOW_GEOMETRY = "60x40+1200+740"


class Desktop:
    """Xvfb on a display number of its own choosing, with openbox managing its windows
    unless asked not to. Xvfb takes the first number whose lock file and sockets no
    other server holds, and tells which (-displayfd): servers started at the same
    moment, by any suite or any user of the machine, never share one.

    env is the environment for every client of this screen (DISPLAY set, and the
    base environment's other display and audio settings removed)."""

    def __init__(self, log_folder, env, window_manager=True):
        self.log_folder = log_folder
        self.env = dict(env)
        self.with_window_manager = window_manager
        self.server = None
        self.window_manager = None
        self.display = None

    def _log(self, name):
        return os.path.join(self.log_folder, name)

    def start(self):
        """Starts the server, then the window manager."""
        self._start_server()
        self.env["DISPLAY"] = self.display
        self._bring_in_the_test_keyboard()
        if self.with_window_manager:
            self._start_window_manager()
        return self

    def _bring_in_the_test_keyboard(self):
        """The first key from the X test extension switches the screen's keyboard to its
        device, and the server tells every client that the keyboard changed; openbox then
        takes back and renews all its key bindings, and a key pressed meanwhile, such as
        the F4 of a close, reaches the game instead. One key before openbox starts makes
        that switch while nobody holds a binding."""
        self.run("xdotool", "key", FIRST_KEY)

    def _start_window_manager(self):
        for attempt in range(1, WINDOW_MANAGER_TRIES + 1):
            log = self._log("openbox.log" if attempt == 1 else "openbox-%d.log" % attempt)
            self.window_manager = spawn(["openbox", "--sm-disable"], self.env, log)
            try:
                wait_until(self._window_manager_running, WINDOW_MANAGER_START_SECONDS, "openbox to manage the screen")
                return
            except TestEnvironmentError:
                if attempt == WINDOW_MANAGER_TRIES:
                    raise

    def _start_server(self):
        ready_read, ready_write = os.pipe()
        log = self._log("xvfb.log")
        # Without -noreset the server starts over whenever its last client leaves, and
        # turns away whoever connects meanwhile.
        self.server = spawn(["Xvfb", "-screen", "0", SCREEN_GEOMETRY, "-nolisten", "tcp", "-noreset",
                             "-displayfd", str(ready_write)], self.env, log, pass_fds=(ready_write,))
        os.close(ready_write)
        # Xvfb writes the display number once it accepts clients, and nothing if it gives up.
        with os.fdopen(ready_read) as ready:
            answered, _, _ = select.select([ready], [], [], SERVER_START_SECONDS)
            announced = ready.readline().strip() if answered else None
        if announced is None:
            stop(self.server)
            raise TestEnvironmentError("Xvfb did not start within %.0f s (see %s)" % (SERVER_START_SECONDS, log))
        if not announced:
            # The pipe closed unanswered: the server has given up and is ending.
            try:
                self.server.wait(SERVER_START_SECONDS)
            except subprocess.TimeoutExpired:
                pass
            raise TestEnvironmentError("Xvfb gave up with status %d before it took clients (see %s)"
                                       % (stop(self.server), log))
        self.display = ":" + announced

    def _window_manager_running(self):
        if self.window_manager.poll() is not None:
            server = "runs" if self.server.poll() is None else "ended with %d" % self.server.returncode
            clients = "takes" if self.run("xdpyinfo", check=False).returncode == 0 else "refuses"
            raise TestEnvironmentError("openbox exited with status %d on %s, whose server %s and %s clients now"
                                       % (self.window_manager.returncode, self.display, server, clients))
        probe = self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
        return "window id" in probe.stdout

    def stop(self):
        stop(self.window_manager)
        stop(self.server)

    def run(self, *args, check=True):
        """Runs an X client on this screen to its end; its output as text."""
        result = subprocess.run(list(args), env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise TestEnvironmentError("%s failed (%d): %s" % (" ".join(args), result.returncode, result.stderr))
        return result

    def set_key_repeat(self, on):
        """Switches the server's auto-repeat of held keys on or off."""
        self.run("xset", "r", "on" if on else "off")

    def key_repeat_is_on(self):
        return "auto repeat:  on" in self.run("xset", "q").stdout

    def key_down(self, key):
        self.run("xdotool", "keydown", key)

    def key_up(self, key):
        self.run("xdotool", "keyup", key)

    def hold_key(self, key, seconds):
        """Holds a key for `seconds`, timed by xdotool itself, into the focused window."""
        self.run("xdotool", "keydown", key, "sleep", "%.3f" % seconds, "keyup", key)

    def tap_key(self, key):
        """A press and release of a key (or a combination such as alt+F4), other modifiers let go."""
        self.run("xdotool", "key", "--clearmodifiers", key)

    @contextlib.contextmanager
    def key_probe(self):
        """A plain X client's window that takes the focus and lists the key events it gets;
        yields the window and a list that holds the client's output lines once the block
        has ended, and the client with it."""
        probe = spawn(["xev", "-event", "keyboard", "-geometry", PROBE_WINDOW_GEOMETRY, "-name", PROBE_WINDOW_TITLE],
                      self.env, stdout=subprocess.PIPE, text=True)
        lines = []
        try:
            window = self.find_window(PROBE_WINDOW_TITLE, WINDOW_MANAGER_START_SECONDS)
            window.focus()
            yield window, lines
        finally:
            probe.terminate()
            lines.extend(probe.communicate()[0].splitlines())

    def key_presses_seen(self, key, seconds):
        """How many presses of a key held `seconds` a plain X client receives: more than one
        when the server repeats held keys."""
        with self.key_probe() as (window, lines):
            window.hold_key(key, seconds)
        return sum("KeyPress event" in line for line in lines)

    def find_window(self, title, timeout, unless=None):
        """The one visible top-level window whose title is exactly `title`. `unless`, called
        while waiting, may raise to give up early (for example when the program has ended)."""
        def visible_with_title():
            if unless is not None:
                unless()
            found = self.run("xdotool", "search", "--onlyvisible", "--name", title, check=False)
            ids = [int(line) for line in found.stdout.split()]
            return [wid for wid in ids if self.window_title(wid) == title]
        matches = wait_until(visible_with_title, timeout, "a window titled %r" % title)
        if len(matches) != 1:
            raise AssertionError("expected one window titled %r, found %d" % (title, len(matches)))
        return Window(self, matches[0])

    def window_title(self, wid):
        """The window's title as the window manager shows it: the modern name, else the old one."""
        for name in ("_NET_WM_NAME", "WM_NAME"):
            named = self.run("xprop", "-id", str(wid), "-notype", name, check=False).stdout
            _, found, value = named.partition(" = ")
            if found:
                return value.strip().strip('"')
        return None

    def focused_window(self):
        return int(self.run("xdotool", "getwindowfocus").stdout.strip())


class Window:
    """One top-level window: its properties, real input into it and dumps of its contents."""

    def __init__(self, desktop, wid):
        self.desktop = desktop
        self.wid = wid

    def property(self, name):
        return self.desktop.run("xprop", "-id", str(self.wid), name).stdout

    def size(self):
        info = self.desktop.run("xwininfo", "-id", str(self.wid)).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return int(fields["Width"]), int(fields["Height"])

    def pid(self):
        """The process id the window's client announces (_NET_WM_PID)."""
        return int(self.desktop.run("xdotool", "getwindowpid", str(self.wid)).stdout.strip())

    def focus(self):
        # Only a window manager can activate a window; without one, X sets the focus itself.
        how = "windowactivate" if self.desktop.with_window_manager else "windowfocus"
        self.desktop.run("xdotool", how, "--sync", str(self.wid))

    def has_focus(self):
        return self.desktop.focused_window() == self.wid

    def request_size(self, width, height):
        self.desktop.run("xdotool", "windowsize", str(self.wid), str(width), str(height))

    def click(self, x, y, button=1):
        """A real press and release of the mouse button at (x, y) of the window."""
        self.desktop.run("xdotool", "mousemove", "--window", str(self.wid), str(x), str(y),
                         "click", str(button))

    # Keys go to the focused window; these are here so that a test reads as the player acts.
    def hold_key(self, key, seconds):
        self.desktop.hold_key(key, seconds)

    def key_down(self, key):
        self.desktop.key_down(key)

    def key_up(self, key):
        self.desktop.key_up(key)

    def tap_key(self, key):
        self.desktop.tap_key(key)

    @contextlib.contextmanager
    def holding(self, key):
        """Holds a key down for the block, yielding the moment (monotonic clock) it went
        down; lets go however the block ends."""
        self.key_down(key)
        try:
            yield time.monotonic()
        finally:
            self.key_up(key)

    def close(self):
        """Asks the window to close as a player does: alt+F4, which the window manager turns
        into a close request."""
        self.focus()
        self.tap_key("alt+F4")

    def screenshot(self):
        dump = subprocess.run(["xwd", "-id", str(self.wid), "-silent"], env=self.desktop.env,
                              capture_output=True, check=True).stdout
        return image_from_xwd(dump)
