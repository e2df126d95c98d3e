#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks an installed tree: program, launcher, sounds, desktop entry, metainfo,
# icons, manual page and documents, each where the desktop, man and the
# launcher expect it.
# Usage: check-layout.sh INSTALLED_PREFIX [LAUNCHER_DIR]
# LAUNCHER_DIR is the commands folder that holds the launcher, the plain
# install's by default. The install folders come from the environment
# (AEROLUME_BINDIR and friends).
set -uo pipefail
prefix=$1
: "${AEROLUME_APP_ID:?}" "${AEROLUME_BINDIR:?}" "${AEROLUME_GAMES_DIR:?}" "${AEROLUME_PROGRAM_DIR:?}"
: "${AEROLUME_DATA_DIR:?}" "${AEROLUME_SHARE_DIR:?}" "${AEROLUME_MAN_DIR:?}" "${AEROLUME_DOC_DIR:?}"
launcher_dir=${2:-$AEROLUME_BINDIR}

sounds=(
    Sorlabelles.mp3 Stealth.mp3 Moon.mp3 Sun.mp3
    Love.wav Lightning.wav Nightmare.wav Daymare.wav Vanish.wav
)
icon_sizes=(32 48 128)
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Checks that `file` describes PATH with text matching the extended regex.
expect_kind() {
    local path=$1 pattern=$2 description
    if [[ ! -f "$path" ]]; then
        fail "missing $path"
        return
    fi
    description=$(file -b "$path")
    [[ "$description" =~ $pattern ]] || fail "$path is '$description', expected /$pattern/"
}

expect_executable() {
    [[ -x "$1" ]] || fail "$1 is not executable"
}

# Compressed as Debian does (gzip -9n): a name or time in the header, which
# `file` would show before "max compression", makes two builds differ.
expect_plain_gzip() {
    expect_kind "$1" '^gzip compressed data, max compression, from Unix'
}

program="$prefix/$AEROLUME_PROGRAM_DIR/aerolume"
launcher="$prefix/$launcher_dir/aerolume"
sfx="$prefix/$AEROLUME_DATA_DIR/Sfx"
share="$prefix/$AEROLUME_SHARE_DIR"

# Either byte order: a cross build's program may be big-endian (s390x).
expect_kind "$program" '^ELF (32|64)-bit [LM]SB (pie )?executable'
expect_executable "$program"
expect_kind "$launcher" 'shell script'
expect_executable "$launcher"
for commands in "$AEROLUME_BINDIR" "$AEROLUME_GAMES_DIR"; do
    [[ $commands == "$launcher_dir" || ! -e "$prefix/$commands/aerolume" ]] ||
        fail "a second launcher in $prefix/$commands, besides the one in $launcher_dir"
done

for sound in "${sounds[@]}"; do
    case $sound in
        *.mp3) expect_kind "$sfx/$sound" 'MPEG ADTS, layer III|Audio file with ID3' ;;
        *.wav) expect_kind "$sfx/$sound" 'WAVE audio, Microsoft PCM, (8|16) bit' ;;
    esac
done
shipped=$(find "$sfx" -type f 2>/dev/null | wc -l)
[[ $shipped -eq ${#sounds[@]} ]] || fail "$sfx holds $shipped files, expected ${#sounds[@]}"

expect_kind "$share/applications/$AEROLUME_APP_ID.desktop" 'text'
expect_kind "$share/metainfo/$AEROLUME_APP_ID.metainfo.xml" 'XML'
for size in "${icon_sizes[@]}"; do
    expect_kind "$share/icons/hicolor/${size}x${size}/apps/$AEROLUME_APP_ID.png" \
        "^PNG image data, $size x $size,"
done

expect_plain_gzip "$prefix/$AEROLUME_MAN_DIR/aerolume.6.gz"
expect_plain_gzip "$prefix/$AEROLUME_DOC_DIR/changelog.gz"
expect_kind "$prefix/$AEROLUME_DOC_DIR/copyright" 'text'
head -n 1 "$prefix/$AEROLUME_DOC_DIR/copyright" 2>/dev/null |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$prefix/$AEROLUME_DOC_DIR/copyright is not in the machine-readable format"

# The desktop entry and the metainfo must agree once installed side by side.
validation=$(bash "$(dirname "$0")/validate-appstream.sh" validate-tree "$prefix") || {
    echo "$validation"
    fail "the AppStream validation rejects $prefix"
}

if [[ $failures -gt 0 ]]; then
    echo "$failures problem(s) in $prefix"
    exit 1
fi
echo "layout of $prefix is complete"
