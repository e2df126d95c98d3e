#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds every Aerolume sound from source:
#   tools/sfxgen/make-sounds.sh [--effects-only] [FOLDER]
# FOLDER defaults to Sfx/ at the project root. Music is encoded to mono MP3 to
# keep the repository small; effects stay WAV (16-bit PCM) because QSound plays
# nothing else. --effects-only writes the effects alone, in well under a
# second; the music takes over ten. SFXGEN names an sfxgen program built
# already; without it the script builds one in SFXGEN_BUILD_DIR, by default
# build/generators/sfxgen in this checkout.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
effects_only=
case ${1:-} in
--effects-only)
    effects_only=--effects-only
    shift
    ;;
-*)
    echo "usage: $0 [--effects-only] [FOLDER]" >&2
    exit 2
    ;;
esac
out=${1:-$checkout/Sfx}

if [ -z "${SFXGEN:-}" ]; then
    build=${SFXGEN_BUILD_DIR:-$checkout/build/generators/sfxgen}
    cmake -S "$here" -B "$build" >/dev/null
    cmake --build "$build" >/dev/null
    SFXGEN=$build/sfxgen
fi

# The rendered music waits here for lame; the folder goes however the script ends.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
"$SFXGEN" $effects_only "$work"

mkdir -p "$out"
if [ -z "$effects_only" ]; then
    # lame encodes one track per core; each must succeed.
    encoders=""
    for song in Sorlabelles Stealth Moon Sun; do
        lame --quiet --resample 44.1 -m m -b 64 "$work/$song.wav" "$out/$song.mp3" &
        encoders="$encoders $!"
    done
    for encoder in $encoders; do
        wait "$encoder"
    done
fi
for effect in Love Lightning Nightmare Daymare Vanish; do
    cp "$work/$effect.wav" "$out/$effect.wav"
done
echo "Sounds written to $out"
