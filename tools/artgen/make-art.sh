#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds every picture of the game from code: tools/artgen/make-art.sh
set -eu

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${ARTGEN_BUILD_DIR:-/tmp/artgen-build}
font=/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf
font_notice=/usr/share/doc/fonts-leckerli-one/copyright

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null

mkdir -p "$repo/res/Fonts" "$repo/res/icons" "$repo/LICENSES"
cp "$font" "$repo/res/Fonts/penwhirl.ttf"
# The font's own notice and licence, unindented from the Debian copyright file.
sed -n '/^ Copyright (c) 2011 Gesine Todt/,/^ OTHER DEALINGS IN THE FONT SOFTWARE\./p' "$font_notice" \
    | sed -e 's/^ //' -e 's/^\.$//' >"$repo/LICENSES/OFL-1.1.txt"

QT_QPA_PLATFORM=offscreen "$build/artgen" "$repo/res"
printf 'IDI_ICON1 ICON DISCARDABLE "aerolume.ico"\n' >"$repo/res/icons/aerolume.rc"
