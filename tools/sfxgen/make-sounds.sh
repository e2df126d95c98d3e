#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds every Aerolume sound from source into Sfx/ at the project root.
# Music is encoded to mono MP3 to keep the repository small; effects stay WAV
# (16-bit PCM) because QSound plays nothing else.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${SFXGEN_BUILD_DIR:-/tmp/sfxgen-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" >/dev/null
"$build/sfxgen" "$work"

mkdir -p "$root/Sfx"
for song in Sorlabelles Stealth Moon Sun; do
    lame --quiet --resample 44.1 -m m -b 64 "$work/$song.wav" "$root/Sfx/$song.mp3"
done
for effect in Love Lightning Nightmare Daymare Vanish; do
    cp "$work/$effect.wav" "$root/Sfx/$effect.wav"
done
echo "Sounds written to $root/Sfx"
