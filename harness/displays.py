# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""X display numbers handed out so that no two runs on this machine share one.

Every suite that starts an X server (end-to-end tests, fault runs, install
tests, benchmarks), from any checkout and any build folder, takes its number
here: a number is leased by holding an flock on its lock file in one folder of
the machine. The kernel lets go of the lock when the holder ends, however it
ends, so no lease outlives its run. A number whose X server is run by
somebody outside the harness is passed over by the caller (see xdesktop)."""

import errno
import fcntl
import os
import tempfile

DISPLAY_NUMBERS = range(100, 300)
LOCK_FOLDER = os.path.join(tempfile.gettempdir(), "aerolume-display-leases")


class NoFreeDisplay(RuntimeError):
    pass


class Lease:
    """The right to use display :number until release() (or the holder's end)."""

    def __init__(self, number, lock_file):
        self.number = number
        self._lock_file = lock_file

    @property
    def name(self):
        return ":%d" % self.number

    def release(self):
        if self._lock_file is not None:
            self._lock_file.close()
            self._lock_file = None


def _open_lock_folder():
    os.makedirs(LOCK_FOLDER, exist_ok=True)
    # Every user of the machine leases from the same folder.
    try:
        os.chmod(LOCK_FOLDER, 0o1777)
    except PermissionError:
        pass


def try_lease(number):
    """A lease on one number, or None while somebody else holds it."""
    _open_lock_folder()
    path = os.path.join(LOCK_FOLDER, "%d.lock" % number)
    # Read access is all an flock needs, and every user may read the file.
    lock_file = os.fdopen(os.open(path, os.O_RDONLY | os.O_CREAT | os.O_CLOEXEC, 0o666))
    try:
        fcntl.flock(lock_file, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError as error:
        lock_file.close()
        if error.errno in (errno.EWOULDBLOCK, errno.EACCES):
            return None
        raise
    return Lease(number, lock_file)


def leases(skip=()):
    """Yields a lease on each free number in turn; the caller keeps the one it can use
    and releases the others."""
    _open_lock_folder()
    for number in DISPLAY_NUMBERS:
        if number in skip:
            continue
        lease = try_lease(number)
        if lease is not None:
            yield lease
