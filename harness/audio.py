# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private PulseAudio server with a null sink, recordings of what it plays, and
readers of those recordings (levels, onsets, loudness envelopes)."""

import math
import os
import subprocess
import threading
import time
import wave

import numpy

from .process import TestEnvironmentError, spawn, stop, wait_until

SAMPLE_RATE = 44100
CHANNELS = 2
SAMPLE_BYTES = 2
# Signed 16-bit little-endian, as the streams carry them.
SAMPLE_TYPE = numpy.dtype("<i2")
FRAME_BYTES = CHANNELS * SAMPLE_BYTES
BYTES_PER_SECOND = SAMPLE_RATE * FRAME_BYTES
STREAM_FORMAT = ["--raw", "--format=s16le", "--rate=%d" % SAMPLE_RATE, "--channels=%d" % CHANNELS]
# A short latency keeps the null sink from rendering seconds ahead of the clock,
# which would let short sounds arrive late or not at all.
STREAM_LATENCY = "--latency-msec=20"
SINK = "null"
SILENT_SAMPLES = "/dev/zero"
SERVER_START_SECONDS = 10.0
READ_CHUNK_BYTES = 4096
# Digital silence has no level in dB; anything this low is silence too.
SILENCE_DB = -120.0
FULL_SCALE = 32768
UNIX_SOCKET_PATH_LIMIT = 108


class PulseServer:
    """pulseaudio on a runtime folder of its own, playing into a null sink nobody hears.

    client_env is what a program needs to play into it (and into nothing else)."""

    def __init__(self, log_folder, runtime_folder, base_env):
        runtime = os.path.join(runtime_folder, "pulse")
        socket = os.path.join(runtime, "native")
        if len(socket.encode()) >= UNIX_SOCKET_PATH_LIMIT:
            raise TestEnvironmentError("the audio server's socket path is too long for a Unix socket: %s" % socket)
        home = os.path.join(log_folder, "pulse-home")
        for folder in (runtime, home):
            os.makedirs(folder, exist_ok=True)
        os.chmod(runtime, 0o700)
        self.log_folder = log_folder
        self.client_env = {"PULSE_RUNTIME_PATH": runtime, "PULSE_SERVER": "unix:" + socket}
        # A home of its own keeps the server's cookie and state out of the user's.
        self.env = dict(base_env, HOME=home, PULSE_STATE_PATH=os.path.join(log_folder, "pulse-state"),
                        **self.client_env)
        self.daemon = None
        self.keep_alive = None
        self._silence = None

    def start(self):
        self.daemon = spawn(["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                             "--load=module-null-sink sink_name=%s" % SINK,
                             "--load=module-native-protocol-unix", "--log-target=stderr"],
                            self.env, os.path.join(self.log_folder, "pulseaudio.log"))
        try:
            wait_until(self._answers, SERVER_START_SECONDS, "pulseaudio to accept clients")
        except AssertionError as error:
            raise TestEnvironmentError("the audio server did not start (see pulseaudio.log): %s" % error)
        # A silent stream of our own makes the sink render at the pace of the clock.
        self._silence = open(SILENT_SAMPLES, "rb")
        self.keep_alive = spawn(["pacat", "--playback", "--device=" + SINK, STREAM_LATENCY] + STREAM_FORMAT,
                                self.env, os.path.join(self.log_folder, "pacat.log"), stdin=self._silence)
        wait_until(self._keep_alive_playing, SERVER_START_SECONDS, "the silent stream to play")
        return self

    def _answers(self):
        if self.daemon.poll() is not None:
            raise TestEnvironmentError("pulseaudio exited with status %d (see pulseaudio.log)"
                                       % self.daemon.returncode)
        return subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0

    def _keep_alive_playing(self):
        if self.keep_alive.poll() is not None:
            raise TestEnvironmentError("pacat exited with status %d" % self.keep_alive.returncode)
        inputs = subprocess.run(["pactl", "list", "short", "sink-inputs"], env=self.env,
                                capture_output=True, text=True).stdout
        return bool(inputs.strip())

    def stop(self):
        stop(self.keep_alive)
        stop(self.daemon)
        if self._silence is not None:
            self._silence.close()

    def record(self, seconds):
        return Recording(self, seconds).start()

    def sink_inputs(self):
        """The streams playing into the server now, as the desktop's mixer sees them: one
        dict of properties each ("application.name" and so on)."""
        listing = subprocess.run(["pactl", "list", "sink-inputs"], env=self.env, capture_output=True, text=True,
                                 check=True).stdout
        streams = []
        for line in listing.splitlines():
            if line.startswith("Sink Input #"):
                streams.append({})
            elif streams and " = " in line:
                key, value = line.strip().split(" = ", 1)
                streams[-1][key] = value.strip('"')
        return streams


class Recording:
    """A fixed length of the sink's monitor, read as it plays."""

    def __init__(self, server, seconds):
        self.server = server
        self.wanted = int(seconds * SAMPLE_RATE) * FRAME_BYTES
        self.data = bytearray()
        self.origin = None
        self.process = None
        self.reader = None

    def start(self):
        self.process = spawn(["parec", "--device=%s.monitor" % SINK, STREAM_LATENCY] + STREAM_FORMAT,
                             self.server.env, os.path.join(self.server.log_folder, "parec.log"),
                             stdout=subprocess.PIPE)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        wait_until(lambda: self.origin is not None or not self.reader.is_alive(), SERVER_START_SECONDS,
                   "the first recorded sound")
        if self.origin is None:
            raise TestEnvironmentError("parec gave no sound from the null sink")
        return self

    def _read(self):
        while len(self.data) < self.wanted:
            chunk = self.process.stdout.read1(READ_CHUNK_BYTES)
            if not chunk:
                break
            if self.origin is None:
                # The first chunk ends about now: its first frame played that long ago.
                self.origin = time.monotonic() - len(chunk) / BYTES_PER_SECOND
            self.data += chunk

    def seconds_at(self, moment):
        """Where a moment of the monotonic clock falls in the recording."""
        return moment - self.origin

    def wait_for_sound(self, after, threshold_db, step, timeout, what):
        """Where in the recording sound first rises above the threshold after `after` seconds,
        watched as the recording grows."""
        wait_until(lambda: onset(self.data, after, threshold_db, step) is not None, timeout, what)
        return onset(self.data, after, threshold_db, step)

    def finish(self, timeout):
        self.reader.join(timeout)
        stop(self.process)
        self.process.stdout.close()
        if len(self.data) < self.wanted:
            raise TestEnvironmentError("the recording stopped after %.2f of %.2f s"
                                       % (len(self.data) / BYTES_PER_SECOND, self.wanted / BYTES_PER_SECOND))
        del self.data[self.wanted:]
        return self

    def save_wav(self, path):
        with wave.open(path, "wb") as out:
            out.setnchannels(CHANNELS)
            out.setsampwidth(SAMPLE_BYTES)
            out.setframerate(SAMPLE_RATE)
            out.writeframes(bytes(self.data))
        return path


def _samples(data, start, length):
    """The samples of raw recorded sound from `start` for `length` seconds, as numbers.
    The stretch is copied first: the recording may grow meanwhile."""
    stretch = bytes(data[int(start * SAMPLE_RATE) * FRAME_BYTES:int((start + length) * SAMPLE_RATE) * FRAME_BYTES])
    return numpy.frombuffer(stretch, SAMPLE_TYPE).astype(float)


def _decibels(amplitude):
    """An amplitude (full scale 1) in dB, digital silence at SILENCE_DB."""
    return max(SILENCE_DB, 20 * math.log10(amplitude)) if amplitude > 0 else SILENCE_DB


def rms_db(data, start, length):
    """RMS level in dB (full scale) of raw recorded sound from `start` for `length` seconds."""
    samples = _samples(data, start, length)
    return _decibels(math.sqrt(numpy.mean(samples ** 2)) / FULL_SCALE) if samples.size else SILENCE_DB


def levels(data, start, length):
    """RMS and peak level in dB (full scale) of raw recorded sound from `start` for `length`
    seconds, over both channels: {"rms": ..., "peak": ...}."""
    samples = _samples(data, start, length)
    peak = numpy.max(numpy.abs(samples)) / FULL_SCALE if samples.size else 0.0
    return {"rms": rms_db(data, start, length), "peak": _decibels(peak)}


def onset(data, start, threshold_db, step):
    """The first moment from `start` on at which a `step`-long stretch is louder than the threshold."""
    at = start
    while (at + step) * BYTES_PER_SECOND <= len(data):
        if rms_db(data, at, step) > threshold_db:
            return at
        at += step
    return None


def envelope(data, start, windows, step):
    return [rms_db(data, start + i * step, step) for i in range(windows)]


def decoded(path, seconds):
    """The first seconds of a sound file, decoded by sox into the recording's own format."""
    return subprocess.run(["sox", path, "-t", "raw", "-r", str(SAMPLE_RATE), "-c", str(CHANNELS),
                           "-b", str(8 * SAMPLE_BYTES), "-e", "signed-integer", "-", "trim", "0", str(seconds)],
                          check=True, capture_output=True).stdout


def correlation(a, b):
    """Pearson's correlation of two series; 0 when either is flat, which follows nothing."""
    a, b = numpy.asarray(a, dtype=float), numpy.asarray(b, dtype=float)
    if a.std() == 0 or b.std() == 0:
        return 0.0
    return float(numpy.corrcoef(a, b)[0, 1])
