#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the debug-symbol package of the Debian package in OUTPUT_DIR, as Debian's
# dh_strip and dh_gencontrol make one: <package>-dbgsym holds the debugging
# symbols of the unstripped program, named by its build id under
# /usr/lib/debug/.build-id/, where gdb looks for them, and its documentation
# folder is a link to the package's, which it depends on in the same version.
# Every file and archive member carries the time of SOURCE_DATE_EPOCH, as the
# package's do.
# Usage: make-dbgsym.sh PACKAGE_DEB OUTPUT_DIR UNSTRIPPED_PROGRAM OBJCOPY READELF
set -euo pipefail
deb=$1 output=$2 program=$3 objcopy=$4 readelf=$5
: "${SOURCE_DATE_EPOCH:?is needed: it stamps every file of the package}"

field() {
    dpkg-deb -f "$deb" "$1"
}
package=$(field Package)
version=$(field Version)
arch=$(field Architecture)
build_id=$(LC_ALL=C "$readelf" -n "$program" | awk '$1 == "Build" && $2 == "ID:" { print $3 }')
[[ ${#build_id} -gt 2 ]] || { echo "make-dbgsym: $program carries no build id" >&2; exit 1; }
sections=$(LC_ALL=C "$readelf" -S "$program")
[[ $sections == *" .debug_info "* ]] || {
    echo "make-dbgsym: $program has no debugging information: packages are built with the default build type (RelWithDebInfo)" >&2
    exit 1
}

dbgsym="$package-dbgsym"
tree="$output/$dbgsym-tree"
rm -rf "$tree"
debug_file="usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
mkdir -p "$tree/DEBIAN" "$(dirname "$tree/$debug_file")" "$tree/usr/share/doc"
# The sections of debugging information compressed, as dh_strip keeps them.
"$objcopy" --only-keep-debug --compress-debug-sections "$program" "$tree/$debug_file"
chmod 0644 "$tree/$debug_file"
ln -s "$package" "$tree/usr/share/doc/$dbgsym"

(cd "$tree" && md5sum "$debug_file") >"$tree/DEBIAN/md5sums"
installed_size=$(du -sk --apparent-size "$tree/usr" | cut -f1)
cat >"$tree/DEBIAN/control" <<EOF
Package: $dbgsym
Source: $package
Version: $version
Auto-Built-Package: debug-symbols
Architecture: $arch
Maintainer: $(field Maintainer)
Installed-Size: $installed_size
Depends: $package (= $version)
Section: debug
Priority: optional
Description: debug symbols for $package
Build-Ids: $build_id
EOF
chmod 0644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$tree" \
    "$output/${dbgsym}_${version}_${arch}.deb" >/dev/null
rm -rf "$tree"
echo "CPack: - package: $output/${dbgsym}_${version}_${arch}.deb made."
