#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and its debug-symbol package from the build tree
# into a fresh output folder.
# Usage: build-deb.sh CPACK BUILD_DIR OUTPUT_DIR
set -euo pipefail
cpack=$1 build=$2 output=$3
. "$(dirname "$0")/package-common.sh"

# CPack gives the archive members of the package the modes its own files get:
# the usual umask makes them the same for everyone.
umask 022
rm -rf "$output"
mkdir -p "$output"
"$cpack" -G DEB -B "$output" --config "$build/CPackConfig.cmake"
find_debs "$output"
