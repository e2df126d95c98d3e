#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds every Aerolume sound from source: tools/sfxgen/make-sounds.sh [FOLDER]
# FOLDER defaults to Sfx/ at the project root. Music is encoded to mono MP3 to
# keep the repository small; effects stay WAV (16-bit PCM) because QSound plays
# nothing else. SFXGEN names an sfxgen program built already; without it the
# script builds one in SFXGEN_BUILD_DIR.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/Sfx}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${SFXGEN:-}" ]; then
    build=${SFXGEN_BUILD_DIR:-/tmp/sfxgen-build}
    cmake -S "$here" -B "$build" >/dev/null
    cmake --build "$build" >/dev/null
    SFXGEN=$build/sfxgen
fi
"$SFXGEN" "$work"

mkdir -p "$out"
# lame encodes one track per core; each must succeed.
encoders=""
for song in Sorlabelles Stealth Moon Sun; do
    lame --quiet --resample 44.1 -m m -b 64 "$work/$song.wav" "$out/$song.mp3" &
    encoders="$encoders $!"
done
for encoder in $encoders; do
    wait "$encoder"
done
for effect in Love Lightning Nightmare Daymare Vanish; do
    cp "$work/$effect.wav" "$out/$effect.wav"
done
echo "Sounds written to $out"
