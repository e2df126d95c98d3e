#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# dpkg-shlibdeps for the package of a cross build, called by CPack in its place:
# the libraries the program links are those of the sysroot AEROLUME_SYSROOT
# (in its folders for AEROLUME_MULTIARCH), and the packages they come from are
# recorded in the sysroot's own dpkg database, which scripts/test-cross writes
# as it unpacks them. This machine's records know nothing of them.
set -eu
exec dpkg-shlibdeps --admindir="$AEROLUME_SYSROOT/var/lib/dpkg" \
    -l"$AEROLUME_SYSROOT/usr/lib/$AEROLUME_MULTIARCH" -l"$AEROLUME_SYSROOT/lib/$AEROLUME_MULTIARCH" "$@"
