#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package: its control fields, its file list, the version
# its changelog and metainfo give and, unpacked, the same layout a staged
# install has, with the launcher in the games folder, from where it starts the
# program in the package's data folder. The package is for the Debian
# architecture AEROLUME_DEB_ARCHITECTURE; AEROLUME_PROGRAM_RUNS_HERE=0 (a cross
# build's package) leaves out the start, which the native build's check makes.
# Usage: check-deb.sh DEB_DIR PREFIX
set -uo pipefail
deb_dir=$1 prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/package-common.sh"
: "${AEROLUME_APP_ID:?}" "${AEROLUME_GAMES_DIR:?}" "${AEROLUME_PROGRAM_DIR:?}" "${AEROLUME_DATA_DIR:?}"
: "${AEROLUME_SHARE_DIR:?}" "${AEROLUME_MAN_DIR:?}" "${AEROLUME_DOC_DIR:?}"
: "${AEROLUME_DEB_ARCHITECTURE:?}" "${AEROLUME_PROGRAM_RUNS_HERE:?}"
: "${AEROLUME_DEB_LIBRARIES:?}" "${AEROLUME_PHONON_BACKEND_PACKAGE:?}" "${AEROLUME_QT_WAYLAND_PACKAGE:?}"
: "${AEROLUME_SOUND_SERVER_PACKAGES:?}"

# Libraries the game links (a CMake list), the back end no library check can
# see, and what keeps VLC's plugin cache.
IFS=';' read -r -a libraries <<<"$AEROLUME_DEB_LIBRARIES"
required_depends=("${libraries[@]}" "$AEROLUME_PHONON_BACKEND_PACKAGE" libvlc-bin)
# Qt's Wayland plugin, for Wayland sessions, and a sound server for the
# effects and the music, named as alternatives.
required_recommends=("$AEROLUME_QT_WAYLAND_PACKAGE" "$AEROLUME_SOUND_SERVER_PACKAGES")
# Files the menu, the shell, man, dpkg and the launcher look for, as the
# package lists them.
required_entries=(
    "-rwxr-xr-x .$prefix/$AEROLUME_GAMES_DIR/aerolume"
    "-rwxr-xr-x .$prefix/$AEROLUME_PROGRAM_DIR/aerolume"
    "-rw-r--r-- .$prefix/$AEROLUME_SHARE_DIR/applications/$AEROLUME_APP_ID.desktop"
    "-rw-r--r-- .$prefix/$AEROLUME_SHARE_DIR/metainfo/$AEROLUME_APP_ID.metainfo.xml"
    "-rw-r--r-- .$prefix/$AEROLUME_MAN_DIR/aerolume.6.gz"
    "-rw-r--r-- .$prefix/$AEROLUME_DOC_DIR/changelog.gz"
    "-rw-r--r-- .$prefix/$AEROLUME_DOC_DIR/copyright"
)
readonly start_folder=/tmp
readonly start_seconds=20
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

find_debs "$deb_dir" || exit 1
deb=$package_deb
echo "checking $deb"

field() {
    dpkg-deb -f "$deb" "$1"
}

[[ $(field Package) == aerolume ]] || fail "Package is '$(field Package)'"
[[ $(field Section) == games ]] || fail "Section is '$(field Section)'"
[[ $(field Architecture) == "$AEROLUME_DEB_ARCHITECTURE" ]] ||
    fail "Architecture is '$(field Architecture)', expected $AEROLUME_DEB_ARCHITECTURE"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"

# Checks that the relation field FIELD names every package that follows, or
# alternatives ("a | b") as written. A library's package may carry Debian 13's
# t64 suffix, which marks the move to a 64-bit time_t and changes nothing of
# the library on amd64.
expect_related() {
    local name=$1 relations pattern
    shift
    relations=$(field "$name")
    echo "$name: $relations"
    for package in "$@"; do
        pattern=${package//|/\\|}
        [[ ", $relations," =~ [,\ ]$pattern(t64)?[\ ,] ]] || fail "$name lacks $package"
    done
}

expect_related Depends "${required_depends[@]}"
expect_related Recommends "${required_recommends[@]}"

# Mode and path of every entry, e.g. "-rwxr-xr-x ./usr/bin/aerolume".
listing=$(dpkg-deb -c "$deb" | awk '{ print $1, $6 }')
for entry in "${required_entries[@]}"; do
    grep -qxF -- "$entry" <<<"$listing" || fail "package lacks '$entry'"
done
outside=$(awk '{ print $2 }' <<<"$listing" | grep -v -e "^\.$prefix/" -e '^\./$' || true)
[[ -z "$outside" ]] || fail "package installs outside $prefix: $outside"

unpacked="$deb_dir/unpacked"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked" || fail "cannot unpack $deb"
bash "$here/check-layout.sh" "$unpacked$prefix" "$AEROLUME_GAMES_DIR" || fail "unpacked layout is incomplete"
# The package carries the program without its debugging symbols.
program_kind=$(file -b "$unpacked$prefix/$AEROLUME_PROGRAM_DIR/aerolume")
[[ "$program_kind" == *", stripped"* ]] || fail "packaged program is not stripped: $program_kind"

# The changelog's newest entry and the metainfo's newest release name the
# version the package carries.
version=$(field Version)
zcat "$unpacked$prefix/$AEROLUME_DOC_DIR/changelog.gz" >"$deb_dir/changelog" 2>/dev/null
changelog_version=$(dpkg-parsechangelog -l "$deb_dir/changelog" -S Version 2>&1)
[[ $changelog_version == "$version" ]] ||
    fail "the changelog's newest entry is '$changelog_version', the package is $version"
metainfo_version=$(grep -o -m 1 '<release version="[^"]*"' \
    "$unpacked$prefix/$AEROLUME_SHARE_DIR/metainfo/$AEROLUME_APP_ID.metainfo.xml" | cut -d '"' -f 2)
[[ $metainfo_version == "$version" ]] ||
    fail "the metainfo's newest release is '$metainfo_version', the package is $version"

# The launcher, started from an unrelated folder, replaces itself with the
# unpacked program and runs it in the unpacked data folder.
expect_start_in_data_folder() {
    local launcher=$1 program data game exe=""
    program=$(readlink -f "$unpacked$prefix/$AEROLUME_PROGRAM_DIR/aerolume")
    data=$(readlink -f "$unpacked$prefix/$AEROLUME_DATA_DIR")
    mkdir -p -m 0700 "$deb_dir/runtime"
    (cd "$start_folder" && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$deb_dir/runtime" \
        exec "$launcher") >"$deb_dir/start.log" 2>&1 &
    game=$!
    for _ in $(seq $((start_seconds * 10))); do
        exe=$(readlink -f "/proc/$game/exe" 2>/dev/null)
        [[ $exe == "$program" ]] && break
        sleep 0.1
    done
    if [[ $exe != "$program" ]]; then
        fail "$launcher did not start $program within $start_seconds s (runs '$exe')"
        cat "$deb_dir/start.log"
    elif [[ $(readlink -f "/proc/$game/cwd") != "$data" ]]; then
        fail "$program runs in $(readlink -f "/proc/$game/cwd"), expected $data"
    else
        echo "$launcher runs $program in $data"
    fi
    kill "$game" 2>/dev/null
    wait "$game" 2>/dev/null
}
if [[ $AEROLUME_PROGRAM_RUNS_HERE == 1 ]]; then
    expect_start_in_data_folder "$unpacked$prefix/$AEROLUME_GAMES_DIR/aerolume"
else
    echo "the program is for $AEROLUME_DEB_ARCHITECTURE: its start from the launcher is left out"
fi

if [[ $failures -gt 0 ]]; then
    echo "$failures problem(s) in $deb"
    exit 1
fi
echo "$deb is complete"
