# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a few seconds of the real game under one sound fault, then closes it.

The game must keep painting frames with its HUD, and leave with exit code 0
soon after its window is closed, however its sounds are broken: the Sfx folder
gone, the level's sound files missing, empty, cut short or not sound at all, no
audio server, or no Phonon back end.

    faultrun.py FAULT LEVEL    (AEROLUME_GAME, AEROLUME_ROOT, AEROLUME_FAULT_DISPLAY set)
"""

import ctypes
import glob
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

# This suite's X displays; each run starts at its own and takes the next free one.
DISPLAY_NUMBERS = range(60, 80)
SCREEN_GEOMETRY = "1280x800x24"
SERVER_START_SECONDS = 10.0
WINDOW_START_SECONDS = 30.0
PLAY_SECONDS = 3.0
FRAME_SHOTS = 3
EXIT_SECONDS = 15.0
POLL_SECONDS = 0.1
STOP_GRACE_SECONDS = 3.0
SKIPPED = 77

TITLE = "Aerolume"
LABEL_IN_WINDOW = (11, 11)
SCENE_IN_WINDOW = (11, 20)
SCENE_SIZE = (1024, 640)
BAND_CENTRE = {1: 170, 2: 510, 3: 850}
BAND_ROW = 300
# A pixel of the health bar's top edge, in scene coordinates, and its colour.
HEALTH_BAR_EDGE = (400, 26)
HEALTH_BAR_OUTLINE = (180, 0, 0)
# Every this many pixels of the scene are compared between two screenshots.
COMPARE_STEP = 8

LEVEL_SOUNDS = {
    1: ("Sorlabelles.mp3", "Love.wav", "Vanish.wav"),
    2: ("Stealth.mp3", "Lightning.wav", "Vanish.wav"),
    3: ("Moon.mp3", "Nightmare.wav", "Vanish.wav"),
}
# A damaged file keeps this much of its start: its header promises more.
TRUNCATED_BYTES = 1000
NOT_AUDIO = b"These bytes were never a sound.\n" * 64

PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def die_with_driver():
    # A driver killed by the test's time-out must not leave servers behind.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def spawn(args, env, log_path, cwd=None, **kwargs):
    with open(log_path, "wb") as log:
        return subprocess.Popen(args, env=env, cwd=cwd, stdout=log, stderr=subprocess.STDOUT,
                                preexec_fn=die_with_driver, **kwargs)


def stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(STOP_GRACE_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("no %s within %.0f s" % (what, timeout))
        time.sleep(POLL_SECONDS)


def write(path, data):
    with open(path, "wb") as damaged:
        damaged.write(data)


def start_of(path):
    with open(path, "rb") as original:
        return original.read(TRUNCATED_BYTES)


DAMAGES = {
    "missing": os.remove,
    "empty": lambda path: write(path, b""),
    "truncated": lambda path: write(path, start_of(path)),
    "not-audio": lambda path: write(path, NOT_AUDIO),
}


class Run:
    """One game under one fault, with its own X screen, window manager and audio server."""

    def __init__(self, fault, level, workdir):
        self.fault = fault
        self.level = level
        self.workdir = workdir
        self.processes = []
        self.game = None
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, HOME=workdir, XDG_RUNTIME_DIR=runtime,
                        PULSE_RUNTIME_PATH=os.path.join(workdir, "pulse"),
                        PULSE_STATE_PATH=os.path.join(workdir, "pulse"))
        for inherited in ("DISPLAY", "PULSE_SERVER", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
            self.env.pop(inherited, None)

    def log(self, name):
        return os.path.join(self.workdir, name + ".log")

    def prepare_sounds(self):
        """The game's working directory: the project's Sfx, or the fault's version of it."""
        play_dir = os.path.join(self.workdir, "play")
        os.makedirs(play_dir)
        if self.fault == "sfx-missing":
            return play_dir
        sfx = os.path.join(play_dir, "Sfx")
        shutil.copytree(os.path.join(os.environ["AEROLUME_ROOT"], "Sfx"), sfx)
        if self.fault in DAMAGES:
            for name in LEVEL_SOUNDS[self.level]:
                DAMAGES[self.fault](os.path.join(sfx, name))
        return play_dir

    def start_audio_server(self):
        if self.fault == "no-audio-server":
            # Nothing listens there, and no server is started.
            self.env["PULSE_SERVER"] = "unix:" + os.path.join(self.workdir, "nobody-listens")
            return
        os.makedirs(self.env["PULSE_RUNTIME_PATH"], mode=0o700)
        self.processes.append(spawn(["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                                     "--load=module-null-sink sink_name=null",
                                     "--load=module-native-protocol-unix"], self.env, self.log("pulseaudio")))
        wait_until(lambda: subprocess.run(["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL).returncode == 0,
                   SERVER_START_SECONDS, "audio server")

    def start_display(self, first):
        numbers = [n for n in DISPLAY_NUMBERS if n >= first] + [n for n in DISPLAY_NUMBERS if n < first]
        for number in numbers:
            ready_read, ready_write = os.pipe()
            server = spawn(["Xvfb", ":%d" % number, "-screen", "0", SCREEN_GEOMETRY, "-nolisten", "tcp",
                            "-displayfd", str(ready_write)], self.env, self.log("xvfb"), pass_fds=(ready_write,))
            os.close(ready_write)
            with os.fdopen(ready_read) as ready:
                answered, _, _ = select.select([ready], [], [], SERVER_START_SECONDS)
                announced = ready.readline().strip() if answered else ""
            if announced == str(number):
                self.processes.append(server)
                self.env["DISPLAY"] = ":%d" % number
                break
            stop(server)
        else:
            raise AssertionError("no free X display among :%d..:%d" % (DISPLAY_NUMBERS[0], DISPLAY_NUMBERS[-1]))
        # The window manager turns alt+F4 into the close request a player sends.
        self.processes.append(spawn(["openbox", "--sm-disable"], self.env, self.log("openbox")))
        wait_until(lambda: b"_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True).stdout,
            SERVER_START_SECONDS, "window manager")

    def game_command(self):
        game = [os.environ["AEROLUME_GAME"]]
        if self.fault != "no-phonon-backend":
            return game
        # Phonon also searches its own built-in plugin folder, whatever the
        # environment says (PHONON_BACKEND, QT_PLUGIN_PATH); only a folder that
        # shows no back end makes it start without one.
        backends = glob.glob("/usr/lib/*/qt5/plugins/phonon4qt5_backend")
        empty = os.path.join(self.workdir, "no-backends")
        os.makedirs(empty)
        hide = "mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\""
        return ["unshare", "--mount", "--propagation", "private", "sh", "-c", hide, "hide", empty,
                backends[0]] + game

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, text=True).stdout.strip()

    def window(self):
        return self.xdotool("search", "--onlyvisible", "--name", "^%s$" % TITLE).split("\n")[0]

    def screenshot(self, window):
        shot = subprocess.run(["xwd", "-silent", "-id", window], env=self.env, capture_output=True, check=True)
        return Xwd(shot.stdout)

    def play(self):
        play_dir = self.prepare_sounds()
        self.game = spawn(self.game_command(), self.env, self.log("game"), cwd=play_dir)
        window = wait_until(lambda: self.window_or_exit(), WINDOW_START_SECONDS, "game window")
        self.xdotool("windowactivate", "--sync", window)
        x, y = LABEL_IN_WINDOW[0] + BAND_CENTRE[self.level], LABEL_IN_WINDOW[1] + BAND_ROW
        self.xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")
        self.xdotool("keydown", "space")
        previous = None
        for shot in range(FRAME_SHOTS):
            time.sleep(PLAY_SECONDS / FRAME_SHOTS)
            self.xdotool("key", "Up" if shot % 2 else "Down")
            frame = self.screenshot(window)
            if frame.scene_pixel(*HEALTH_BAR_EDGE) != HEALTH_BAR_OUTLINE:
                raise AssertionError("no health bar on screenshot %d: %r at %r" % (
                    shot + 1, frame.scene_pixel(*HEALTH_BAR_EDGE), HEALTH_BAR_EDGE))
            if previous is not None and not frame.scene_differs(previous):
                raise AssertionError("screenshot %d shows the same frame as the one before" % (shot + 1))
            previous = frame
        self.xdotool("keyup", "space")
        return window

    def window_or_exit(self):
        if self.game.poll() is not None:
            raise AssertionError("the game ended before its window showed, exit code %d" % self.game.returncode)
        return self.window()

    def close(self, window):
        self.xdotool("windowactivate", "--sync", window)
        self.xdotool("key", "--clearmodifiers", "alt+F4")
        try:
            code = self.game.wait(EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not end within %.0f s of its window's closing" % EXIT_SECONDS)
        if code != 0:
            raise AssertionError("the game ended with exit code %d" % code)
        cores = glob.glob(os.path.join(self.workdir, "play", "core*"))
        if cores:
            raise AssertionError("the game left a core dump: %s" % ", ".join(cores))

    def check_fault_took_effect(self):
        with open(self.log("game"), "rb") as log:
            said = log.read()
        if self.fault == "no-phonon-backend" and b"backend plugin could not be loaded" not in said:
            raise AssertionError("the game found a Phonon back end after all")
        if self.fault == "no-audio-server" and b"pa_context_connect() failed" not in said:
            raise AssertionError("the game reached an audio server after all")

    def stop_all(self):
        stop(self.game)
        for process in reversed(self.processes):
            stop(process)

    def show_logs(self):
        for name in ("game", "pulseaudio", "xvfb", "openbox"):
            path = self.log(name)
            if os.path.exists(path):
                with open(path, errors="replace") as log:
                    lines = log.readlines()[-15:]
                print("--- last lines of %s.log" % name)
                print("".join(lines), end="")


class Xwd:
    """A 24-bit TrueColor screenshot as xwd writes it."""

    HEADER_FIELDS = 25

    def __init__(self, data):
        fields = struct.unpack(">%dI" % self.HEADER_FIELDS, data[:4 * self.HEADER_FIELDS])
        header_size, bits_per_pixel, bytes_per_line = fields[0], fields[11], fields[12]
        self.byte_order, colour_count = fields[7], fields[19]
        self.masks = fields[14:17]
        self.width, self.height = fields[4], fields[5]
        if bits_per_pixel != 32:
            raise AssertionError("screenshot with %d bits per pixel" % bits_per_pixel)
        self.bytes_per_line = bytes_per_line
        self.pixels = data[header_size + 12 * colour_count:]

    def pixel(self, x, y):
        offset = y * self.bytes_per_line + 4 * x
        value = int.from_bytes(self.pixels[offset:offset + 4], "little" if self.byte_order == 0 else "big")
        return tuple((value & mask) >> (mask & -mask).bit_length() - 1 for mask in self.masks)

    def scene_pixel(self, x, y):
        return self.pixel(SCENE_IN_WINDOW[0] + x, SCENE_IN_WINDOW[1] + y)

    def scene_differs(self, other):
        return any(self.scene_pixel(x, y) != other.scene_pixel(x, y)
                   for y in range(0, SCENE_SIZE[1], COMPARE_STEP) for x in range(0, SCENE_SIZE[0], COMPARE_STEP))


def main():
    fault, level = sys.argv[1], int(sys.argv[2])
    if fault == "no-phonon-backend" and subprocess.run(
            ["unshare", "--mount", "true"], stderr=subprocess.DEVNULL).returncode != 0:
        print("SKIP: this machine allows no private mount namespace to hide the Phonon back end in")
        return SKIPPED
    workdir = tempfile.mkdtemp(prefix="aerolume-fault-")
    run = Run(fault, level, workdir)
    try:
        run.start_audio_server()
        run.start_display(int(os.environ["AEROLUME_FAULT_DISPLAY"]))
        window = run.play()
        run.close(window)
        run.check_fault_took_effect()
    except AssertionError as failure:
        print("FAIL: %s on level %d: %s" % (fault, level, failure))
        run.stop_all()
        run.show_logs()
        return 1
    finally:
        run.stop_all()
        shutil.rmtree(workdir, ignore_errors=True)
    print("PASS: %s on level %d: frames kept coming with the HUD, and the game ended cleanly" % (fault, level))
    return 0


if __name__ == "__main__":
    sys.exit(main())
