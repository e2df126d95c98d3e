#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package: its control fields, its file list and, unpacked,
# the same layout a staged install has.
# Usage: check-deb.sh DEB_DIR PREFIX
set -uo pipefail
deb_dir=$1 prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
: "${AEROLUME_APP_ID:?}" "${AEROLUME_BINDIR:?}" "${AEROLUME_PROGRAM_DIR:?}" "${AEROLUME_SHARE_DIR:?}"

# Libraries the game links and the back end no library check can see.
required_depends=(libqt5widgets5 libqt5multimedia5 libphonon4qt5-4 phonon4qt5-backend-vlc)
# Files the menu, the shell and the launcher look for, as the package lists them.
required_entries=(
    "-rwxr-xr-x .$prefix/$AEROLUME_BINDIR/aerolume"
    "-rwxr-xr-x .$prefix/$AEROLUME_PROGRAM_DIR/aerolume"
    "-rw-r--r-- .$prefix/$AEROLUME_SHARE_DIR/applications/$AEROLUME_APP_ID.desktop"
    "-rw-r--r-- .$prefix/$AEROLUME_SHARE_DIR/metainfo/$AEROLUME_APP_ID.metainfo.xml"
)
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

debs=("$deb_dir"/*.deb)
deb=${debs[0]}
[[ -f "$deb" ]] || { echo "FAIL: no .deb in $deb_dir"; exit 1; }
echo "checking $deb"

field() {
    dpkg-deb -f "$deb" "$1"
}

[[ $(field Package) == aerolume ]] || fail "Package is '$(field Package)'"
[[ $(field Section) == games ]] || fail "Section is '$(field Section)'"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"

depends=$(field Depends)
echo "Depends: $depends"
for package in "${required_depends[@]}"; do
    [[ ", $depends," =~ [,\ ]$package[\ ,] ]] || fail "Depends lacks $package"
done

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
bash "$here/check-layout.sh" "$unpacked$prefix" || fail "unpacked layout is incomplete"
# The package carries the program without its debugging symbols.
program_kind=$(file -b "$unpacked$prefix/$AEROLUME_PROGRAM_DIR/aerolume")
[[ "$program_kind" == *", stripped"* ]] || fail "packaged program is not stripped: $program_kind"

if [[ $failures -gt 0 ]]; then
    echo "$failures problem(s) in $deb"
    exit 1
fi
echo "$deb is complete"
