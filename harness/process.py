# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starting, watching and stopping the programs a test runs.

Every program is started with spawn(): it dies with the driver, so a driver
killed by a test's time-out leaves nothing behind. Every program is ended with
stop(): SIGTERM, then SIGKILL after a grace period. wait_until() is the one
poll loop of the harness."""

import ctypes
import os
import signal
import subprocess
import time

import psutil

STOP_GRACE_SECONDS = 3.0
POLL_SECONDS = 0.05
PR_SET_PDEATHSIG = 1
# A program whose driver is gone is asked to end as stop() would ask it first,
# so that X servers and audio servers still clean up their sockets.
DEATH_SIGNAL = signal.SIGTERM

# How AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer begin a report.
SANITIZER_REPORT_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                          "SUMMARY: UndefinedBehaviorSanitizer")
# What LeakSanitizer says, and then exits 1, when its own tracer fails while it
# stops the program's threads for the check at exit ("Tracer caught signal 11").
LEAK_CHECK_BROKE_MARK = "LeakSanitizer has encountered a fatal error"

_libc = ctypes.CDLL(None, use_errno=True)


class TestEnvironmentError(RuntimeError):
    """The machinery around the game (X, window manager, audio, compositor) did not come up."""


def _die_with_driver():
    _libc.prctl(PR_SET_PDEATHSIG, DEATH_SIGNAL)


def spawn(args, env, log_path=None, **kwargs):
    """Starts a program that dies with the driver; what it prints goes to log_path
    (stdout and stderr together) unless the caller redirects it."""
    log = open(log_path, "wb") if log_path else subprocess.DEVNULL
    kwargs.setdefault("stdout", log)
    kwargs.setdefault("stderr", log)
    try:
        return subprocess.Popen(args, env=env, preexec_fn=_die_with_driver, **kwargs)
    finally:
        if log_path:
            log.close()


def stop(process, grace=STOP_GRACE_SECONDS):
    """Ends a process: SIGTERM, then SIGKILL if it is still there after `grace` seconds.
    Returns its exit status (negative: the signal that ended it); None for no process."""
    if process is None:
        return None
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return process.returncode


def wait_until(condition, timeout, what, interval=POLL_SECONDS):
    """Polls condition() until it gives something true and returns that; raises
    AssertionError naming `what` after `timeout` seconds. The condition may raise
    to give up early (for example when the program it waits for has died)."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def sleep_until(moment):
    """Sleeps until a moment of the monotonic clock; at once if it has passed."""
    time.sleep(max(0.0, moment - time.monotonic()))


class Program:
    """One started program: its process, its log, and what psutil tells about it."""

    def __init__(self, args, env, log_path, cwd=None, **kwargs):
        self.args = list(args)
        self.log_path = log_path
        self.cwd = cwd
        self.started_at = time.monotonic()
        self.process = spawn(self.args, env, log_path, cwd=cwd, **kwargs)
        # Made while the process cannot have been reaped, so it is this process
        # even should its number be given to another one later.
        self.ps = psutil.Process(self.process.pid)
        self.ended_at = None

    @property
    def pid(self):
        return self.process.pid

    @property
    def returncode(self):
        return self.process.returncode

    def running(self):
        if self.process.poll() is None:
            return True
        if self.ended_at is None:
            self.ended_at = time.monotonic()
        return False

    def wait_for_exit(self, timeout):
        """The exit status and the seconds from the call until the program ended;
        AssertionError if it is still running after `timeout` seconds."""
        asked_at = time.monotonic()
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("%s still runs %.0f s later" % (os.path.basename(self.args[0]), timeout))
        self.running()
        return self.process.returncode, self.ended_at - asked_at

    def stop(self):
        """Ends the program with the harness's stop policy; returns its exit status."""
        code = stop(self.process)
        self.running()
        return code

    def output(self):
        """What the program has printed so far (stdout and stderr), as text."""
        if not self.log_path or not os.path.exists(self.log_path):
            return ""
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def sanitizer_report(self):
        """The first line of the output where a sanitizer reports a fault, or None."""
        for line in self.output().splitlines():
            if any(mark in line for mark in SANITIZER_REPORT_MARKS):
                return line
        return None

    def leak_check_broke(self):
        """Whether LeakSanitizer gave up on its check at exit, which then tells nothing."""
        return LEAK_CHECK_BROKE_MARK in self.output()

    def uid(self):
        """The real user id the program runs as."""
        return self.ps.uids().real

    def memory_kib(self):
        """Resident memory now and at its peak, in KiB: {"VmRSS": ..., "VmHWM": ...}."""
        return {"VmRSS": self.ps.memory_info().rss // 1024, "VmHWM": self._peak_resident_kib()}

    def _peak_resident_kib(self):
        # psutil has no peak; the kernel counts it in the status file.
        with open("/proc/%d/status" % self.pid) as status:
            for line in status:
                name, _, value = line.partition(":")
                if name == "VmHWM":
                    return int(value.split()[0])
        raise KeyError("VmHWM")

    def cpu_seconds(self, thread=None):
        """User plus system CPU seconds used so far by the whole process, or by one of its threads."""
        if thread is None:
            times = self.ps.cpu_times()
            return times.user + times.system
        for counted in self.ps.threads():
            if counted.id == thread:
                return counted.user_time + counted.system_time
        raise KeyError("no thread %d in process %d" % (thread, self.pid))

    def cpu_share(self, seconds):
        """Percent of one core used over the next `seconds`, by the process and by its main thread."""
        # The process is read first and last, so that its window holds the main thread's
        # and the thread never seems to use more than the whole process.
        whole, main = self.cpu_seconds(), self.cpu_seconds(self.pid)
        time.sleep(seconds)
        main = self.cpu_seconds(self.pid) - main
        whole = self.cpu_seconds() - whole
        return 100.0 * whole / seconds, 100.0 * main / seconds

    def voluntary_switches(self):
        """Voluntary context switches so far of each thread alive now, by thread id (the main
        thread's id is the process's): each one is a wake-up after the thread waited."""
        counts = {}
        folder = "/proc/%d/task" % self.pid
        for thread in os.listdir(folder):
            try:
                with open(os.path.join(folder, thread, "status")) as status:
                    for line in status:
                        if line.startswith("voluntary_ctxt_switches:"):
                            counts[int(thread)] = int(line.split()[1])
            except OSError:
                pass  # the thread ended meanwhile
        return counts

    def executable(self):
        return os.path.realpath(self.ps.exe())

    def working_dir(self):
        return os.path.realpath(self.ps.cwd())

    def open_files(self):
        """The paths of everything the program has open now: files, folders, devices, FIFOs.
        psutil's open_files() names regular files only, and a held FIFO or device must show."""
        folder = "/proc/%d/fd" % self.pid
        paths = set()
        for fd in os.listdir(folder):
            try:
                paths.add(os.readlink(os.path.join(folder, fd)))
            except OSError:
                pass
        return paths

    def loaded_libraries(self):
        """The file names of the shared libraries the program has loaded so far."""
        return {os.path.basename(mapping.path) for mapping in self.ps.memory_maps() if "/" in mapping.path}
