#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package twice from the same sources, each time in a fresh
# build folder of its own, one after the other, and expects the two packages
# to be the same bytes, every file and archive member stamped with the time of
# the last commit.
# Usage: check-reproducible.sh CMAKE CPACK SOURCE_DIR SCRATCH_DIR CXX_COMPILER JOBS
set -euo pipefail
cmake=$1 cpack=$2 source=$3 scratch=$4 compiler=$5 jobs=$6
here=$(cd "$(dirname "$0")" && pwd)
# Folder names of different lengths: a folder name left in the program would
# move everything after it.
readonly builds=(first second-build)

rm -rf "$scratch"
mkdir -p "$scratch"

build_package() {
    local build="$scratch/$1"
    echo "building in $build at $(date -u '+%F %T')"
    "$cmake" -S "$source" -B "$build" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_COMPILER="$compiler" >"$build.log" 2>&1 &&
        "$cmake" --build "$build" -j"$jobs" >>"$build.log" 2>&1 &&
        bash "$here/build-deb.sh" "$cpack" "$build" "$build/deb" >>"$build.log" 2>&1 || {
        echo "FAIL: the build in $build failed"
        cat "$build.log"
        exit 1
    }
    packages+=("$build/deb/$(cd "$build/deb" && echo *.deb)")
}

packages=()
build_package "${builds[0]}"
# The second build starts in a later second than the first package was made.
sleep 1
build_package "${builds[1]}"
sha256sum "${packages[@]}"

if ! cmp -s "${packages[0]}" "${packages[1]}"; then
    echo "FAIL: the two packages differ"
    for package in "${packages[@]}"; do
        ar tv "$package"
        dpkg-deb --ctrl-tarfile "$package" | tar -tv --full-time
        dpkg-deb -c "$package" >"$package.list"
        dpkg-deb -I "$package" md5sums >"$package.md5sums" 2>&1
    done
    diff "${packages[0]}.list" "${packages[1]}.list"
    diff "${packages[0]}.md5sums" "${packages[1]}.md5sums"
    exit 1
fi
echo "both builds gave the same package"

# Every entry carries the time of the last commit, not the time of the build.
if commit_time=$(git -C "$source" log -1 --format=%ct 2>/dev/null); then
    expected=$(TZ=UTC date -d "@$commit_time" '+%F %T')
    stamps=$( (dpkg-deb --ctrl-tarfile "${packages[0]}" && dpkg-deb --fsys-tarfile "${packages[0]}") |
        TZ=UTC tar -tv --full-time --ignore-zeros | awk '{ print $4, $5 }' | sort -u)
    [[ $stamps == "$expected" ]] || {
        echo "FAIL: package entries are stamped '$stamps', the last commit is from $expected"
        exit 1
    }
    echo "every entry is stamped $expected, the time of the last commit"
else
    echo "$source is not a git checkout: the time stamps were not compared with a commit"
fi
