/* SPDX-FileCopyrightText: 2026 The Aerolume developers
 * SPDX-License-Identifier: GPL-3.0-or-later */

/* Preloaded into the sanitizer runs: keeps every plugin mapped until the
 * process ends. libvlc unloads its plugins on the way out, so the leak check
 * at exit would find the blocks only their globals pointed to, and could not
 * name the code that allocated them. */
int dlclose(void *handle)
{
    (void)handle;
    return 0;
}
