# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""One run's private desktop: a display, optionally a window manager and an audio
server, and the programs started on it, all ended together."""

import os
import shutil
import subprocess
import tempfile

from .audio import PulseServer
from .process import Program
from .weston import Compositor
from .xdesktop import Desktop

# Settings of the developer's own desktop that must not leak into a run.
INHERITED_DISPLAY_SETTINGS = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PULSE_SERVER",
                              "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH", "PULSE_CLIENTCONFIG", "XAUTHORITY")
# Sockets live in a short folder of their own: a deep build folder would exceed
# the length limit of a Unix socket's path.
RUNTIME_PARENT = tempfile.gettempdir()
NO_AUTOSPAWN = "autospawn = no\n"


class Session:
    """A private display (an X screen, or none) with its own home, runtime folder and,
    when `audio` is true, a private PulseAudio null sink that clients play into.

    display: "x" for Xvfb (with openbox unless window_manager is false; self.desktop),
    "wayland" for a headless Weston whose clients are native Wayland clients
    (self.compositor), None for no display at all (programs then use Qt's offscreen
    platform, for example).
    key_repeat: the X server's auto-repeat of held keys at the start (off by default,
    so that a held key gives one press and one release).
    Logs (xvfb.log, openbox.log, pulseaudio.log, one per program) go to log_folder.

    Use as a context manager, or call start() and stop()."""

    def __init__(self, log_folder, display="x", window_manager=True, audio=True, key_repeat=False, base_env=None):
        self.log_folder = log_folder
        self.display_kind = display
        self.window_manager = window_manager
        self.audio = audio
        self.key_repeat = key_repeat
        self.base_env = dict(os.environ if base_env is None else base_env)
        self.runtime = None
        self.desktop = None
        self.compositor = None
        self.pulse = None
        self.env = None
        self.programs = []

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        os.makedirs(self.log_folder, exist_ok=True)
        try:
            self.env = self._private_env()
            if self.audio:
                # Kept before it starts, so that stop() ends whatever part of it did.
                self.pulse = PulseServer(self.log_folder, self.runtime, self.env)
                self.pulse.start()
                self.env.update(self.pulse.client_env)
            else:
                # Nothing listens there: the programs reach no audio server at all.
                self.env["PULSE_SERVER"] = "unix:" + os.path.join(self.runtime, "nobody-listens")
            if self.display_kind == "x":
                self.desktop = Desktop(self.log_folder, self.env, self.window_manager)
                self.desktop.start()
                self.env = self.desktop.env
                self.desktop.set_key_repeat(self.key_repeat)
            elif self.display_kind == "wayland":
                self.compositor = Compositor(self.log_folder, self.runtime, self.env)
                self.compositor.start()
                self.env.update(self.compositor.client_env)
            elif self.display_kind is not None:
                raise ValueError("unknown display kind %r" % (self.display_kind,))
        except BaseException:
            self.stop()
            raise
        return self

    def _private_env(self):
        self.runtime = tempfile.mkdtemp(prefix="aerolume-run-", dir=RUNTIME_PARENT)
        # Qt refuses a runtime folder others may read.
        os.chmod(self.runtime, 0o700)
        home = os.path.join(self.log_folder, "home")
        os.makedirs(home, exist_ok=True)
        client_config = os.path.join(self.runtime, "pulse-client.conf")
        with open(client_config, "w") as config:
            config.write(NO_AUTOSPAWN)
        env = {name: value for name, value in self.base_env.items() if name not in INHERITED_DISPLAY_SETTINGS}
        # Whatever the clients keep in the user's home stays in the log folder.
        env.update(HOME=home, XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   PULSE_CLIENTCONFIG=client_config)
        return env

    def start_program(self, args, log_name, cwd=None, env=None, **kwargs):
        """Starts a program on this session's display and audio, with `env` on top of the
        session's environment; what it prints goes to log_name.log in the log folder."""
        program = Program(args, dict(self.env, **(env or {})), os.path.join(self.log_folder, log_name + ".log"),
                          cwd=cwd, **kwargs)
        self.programs.append(program)
        return program

    def run(self, args, cwd=None, env=None, timeout=None):
        """Runs a program on this session to its end; a subprocess.CompletedProcess with its
        output as text."""
        return subprocess.run(args, env=dict(self.env, **(env or {})), cwd=cwd, capture_output=True, text=True,
                              timeout=timeout)

    def record(self, seconds):
        """Starts recording `seconds` of what the null sink plays (see harness.audio.Recording)."""
        return self.pulse.record(seconds)

    def stop(self):
        for program in reversed(self.programs):
            program.stop()
        if self.desktop is not None:
            self.desktop.stop()
        if self.compositor is not None:
            self.compositor.stop()
        if self.pulse is not None:
            self.pulse.stop()
        if self.runtime is not None:
            shutil.rmtree(self.runtime, ignore_errors=True)
