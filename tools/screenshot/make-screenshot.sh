#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's picture of the Hard level from the real game in a private
# X session: tools/screenshot/make-screenshot.sh [BUILD] [OUT]
# BUILD is a configured build folder with the game built (default: build),
# OUT the picture to write (default: docs/screenshot-level2.png). Every
# screenshot the run looked at is kept in BUILD/screenshot-artifacts.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/screenshot-level2.png}

cmake --build "$build" --target aerolume aerolume_levelfacts >/dev/null
PYTHONPATH=$root AEROLUME_ROOT=$root AEROLUME_GAME=$build/aerolume \
    AEROLUME_LEVEL_FACTS=$build/tests/aerolume_levelfacts \
    AEROLUME_ARTEFACTS=$build/screenshot-artifacts \
    /usr/bin/python3 "$here/screenshot.py" "$out"
