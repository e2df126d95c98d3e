# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X screen with a window manager, and real input and screenshots on it."""

import ctypes
import contextlib
import os
import select
import signal
import subprocess
import time

from screen import image_from_xwd

# Our share of display numbers; other suites on the same machine use others.
DISPLAY_NUMBERS = range(20, 40)
SCREEN_GEOMETRY = "1280x800x24"
SERVER_START_SECONDS = 10.0
WINDOW_MANAGER_START_SECONDS = 10.0
POLL_SECONDS = 0.05
STOP_GRACE_SECONDS = 3.0
PR_SET_PDEATHSIG = 1
PROBE_WINDOW_TITLE = "key-probe"
# Small and in a corner, so that it covers no part of the game's scene that a test reads.
PROBE_WINDOW_GEOMETRY = "60x40+1200+740"

_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_driver():
    # A driver killed by a test time-out must not leave servers behind.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class TestEnvironmentError(RuntimeError):
    """The machinery around the game (X, window manager, audio) did not come up."""


def spawn(args, env, log_path=None, **kwargs):
    """Starts a helper that dies with the driver; what it prints goes to log_path unless redirected."""
    log = open(log_path, "wb") if log_path else subprocess.DEVNULL
    kwargs.setdefault("stdout", log)
    kwargs.setdefault("stderr", log)
    try:
        return subprocess.Popen(args, env=env, preexec_fn=_die_with_driver, **kwargs)
    finally:
        if log_path:
            log.close()


def stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(STOP_GRACE_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_until(condition, timeout, what, interval=POLL_SECONDS):
    """Polls condition() until it gives something true; returns that, or raises AssertionError."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


class Desktop:
    """Xvfb on a free display of our range, with openbox managing its windows."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.server = None
        self.window_manager = None
        self.display = None
        home = os.path.join(workdir, "home")
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(home, exist_ok=True)
        os.makedirs(runtime, exist_ok=True)
        # Qt refuses a runtime directory others may read.
        os.chmod(runtime, 0o700)
        self.env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime)
        for inherited in ("DISPLAY", "PULSE_SERVER", "PULSE_RUNTIME_PATH", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            self.env.pop(inherited, None)

    def start(self):
        for number in DISPLAY_NUMBERS:
            if self._start_server(number):
                break
        else:
            raise TestEnvironmentError("no free X display among :%d..:%d"
                                       % (DISPLAY_NUMBERS[0], DISPLAY_NUMBERS[-1]))
        self.env["DISPLAY"] = self.display
        self.window_manager = spawn(["openbox", "--sm-disable"], self.env,
                                    os.path.join(self.workdir, "openbox.log"))
        wait_until(self._window_manager_running, WINDOW_MANAGER_START_SECONDS, "openbox to manage the screen")
        return self

    def _start_server(self, number):
        """Starts Xvfb on :number; False when another server holds that display."""
        ready_read, ready_write = os.pipe()
        log_path = os.path.join(self.workdir, "xvfb.log")
        server = spawn(["Xvfb", ":%d" % number, "-screen", "0", SCREEN_GEOMETRY, "-nolisten", "tcp",
                        "-displayfd", str(ready_write)],
                       self.env, log_path, pass_fds=(ready_write,))
        os.close(ready_write)
        # Xvfb writes the display number once it accepts clients, and nothing if it gives up.
        with os.fdopen(ready_read) as ready:
            answered, _, _ = select.select([ready], [], [], SERVER_START_SECONDS)
            announced = ready.readline().strip() if answered else None
        if announced is None:
            stop(server)
            raise TestEnvironmentError("Xvfb :%d did not start within %.0f s" % (number, SERVER_START_SECONDS))
        if announced != str(number):
            stop(server)
            return False
        self.server = server
        self.display = ":%d" % number
        return True

    def _window_manager_running(self):
        if self.window_manager.poll() is not None:
            raise TestEnvironmentError("openbox exited with status %d" % self.window_manager.returncode)
        probe = self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
        return "window id" in probe.stdout

    def run(self, *args, check=True):
        result = subprocess.run(list(args), env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise TestEnvironmentError("%s failed (%d): %s" % (" ".join(args), result.returncode, result.stderr))
        return result

    def set_key_repeat(self, on):
        self.run("xset", "r", "on" if on else "off")

    def key_repeat_is_on(self):
        return "auto repeat:  on" in self.run("xset", "q").stdout

    @contextlib.contextmanager
    def key_probe(self):
        """A plain X client's window that takes the focus and lists the key events it gets;
        yields the window and the client, whose output is complete once it has ended."""
        probe = spawn(["xev", "-event", "keyboard", "-geometry", PROBE_WINDOW_GEOMETRY, "-name", PROBE_WINDOW_TITLE],
                      self.env, stdout=subprocess.PIPE, text=True)
        try:
            window = self.find_window(PROBE_WINDOW_TITLE, WINDOW_MANAGER_START_SECONDS)
            window.focus()
            yield window, probe
        finally:
            probe.terminate()

    def key_presses_seen(self, key, seconds):
        """How many presses of a key held `seconds` a plain X client receives: more than one
        when the server repeats held keys."""
        with self.key_probe() as (window, probe):
            window.hold_key(key, seconds)
        output, _ = probe.communicate()
        return output.count("KeyPress event")

    def find_window(self, title, timeout):
        """The id of the one visible top-level window whose title is exactly `title`."""
        def visible_with_title():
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

    def stop(self):
        stop(self.window_manager)
        stop(self.server)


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

    def focus(self):
        self.desktop.run("xdotool", "windowactivate", "--sync", str(self.wid))

    def has_focus(self):
        return self.desktop.focused_window() == self.wid

    def request_size(self, width, height):
        self.desktop.run("xdotool", "windowsize", str(self.wid), str(width), str(height))

    def click(self, x, y, button=1):
        """A real press and release of the mouse button at (x, y) of the window."""
        self.desktop.run("xdotool", "mousemove", "--window", str(self.wid), str(x), str(y),
                         "click", str(button))

    def hold_key(self, key, seconds):
        """Holds a key through the X test extension; the hold is timed by xdotool itself."""
        self.desktop.run("xdotool", "keydown", key, "sleep", "%.3f" % seconds, "keyup", key)

    def key_down(self, key):
        self.desktop.run("xdotool", "keydown", key)

    def key_up(self, key):
        self.desktop.run("xdotool", "keyup", key)

    def screenshot(self):
        dump = subprocess.run(["xwd", "-id", str(self.wid), "-silent"], env=self.desktop.env,
                              capture_output=True, check=True).stdout
        return image_from_xwd(dump)
