#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds every picture of the game from code: tools/artgen/make-art.sh [ROOT]
# ROOT (default: the project root) receives res/Img, res/icons, the display
# font in res/Fonts and its licence in LICENSES. ARTGEN names an artgen program
# built already; without it the script builds one in ARTGEN_BUILD_DIR, by
# default build/generators/artgen in this checkout.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
root=${1:-$checkout}
font=/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf
font_notice=/usr/share/doc/fonts-leckerli-one/copyright

if [ -z "${ARTGEN:-}" ]; then
    build=${ARTGEN_BUILD_DIR:-$checkout/build/generators/artgen}
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" >/dev/null
    ARTGEN=$build/artgen
fi

# Qt wants a runtime folder of the user's own; without one it makes one in the
# temporary folder and leaves it there. This one goes however the script ends.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mkdir -p "$root/res/Fonts" "$root/res/icons" "$root/LICENSES"
cp "$font" "$root/res/Fonts/penwhirl.ttf"
# The font's own notice and licence, unindented from the Debian copyright file.
sed -n '/^ Copyright (c) 2011 Gesine Todt/,/^ OTHER DEALINGS IN THE FONT SOFTWARE\./p' "$font_notice" \
    | sed -e 's/^ //' -e 's/^\.$//' >"$root/LICENSES/OFL-1.1.txt"

XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen "$ARTGEN" "$root/res"
printf 'IDI_ICON1 ICON DISCARDABLE "aerolume.ico"\n' >"$root/res/icons/aerolume.rc"
