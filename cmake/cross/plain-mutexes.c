/* SPDX-FileCopyrightText: 2026 The Aerolume developers
 * SPDX-License-Identifier: GPL-3.0-or-later
 *
 * Preloaded into the tests of a cross build whose byte order is not this
 * machine's (cmake/debian-cross.cmake). A mutex that inherits priority keeps
 * its owner's thread ID in a futex word that the kernel reads itself, and
 * QEMU's user mode hands the kernel that word in the program's byte order: the
 * kernel finds no such thread, and PulseAudio's client, whose main loop locks
 * such a mutex, waits for ever. Without priority inheritance the word is the
 * program's own and QEMU emulates it. */
#include <pthread.h>

int pthread_mutexattr_setprotocol(pthread_mutexattr_t *attributes, int protocol)
{
    (void)attributes;
    (void)protocol;
    return 0;
}
