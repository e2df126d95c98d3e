#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the sources twice, as two checkouts made at different times would
# hold them: in folders of their own, every file of each copy carrying a
# modification time of its own. Builds the Debian package and its
# debug-symbol package from each copy as the README says (the default build
# type, which every package is built with), in a fresh build folder, one after
# the other, and expects each package of the two builds to be the same bytes,
# every file and archive member stamped with the time of the last commit.
# Usage: check-reproducible.sh CMAKE CPACK SOURCE_DIR SCRATCH_DIR CXX_COMPILER JOBS
set -euo pipefail
cmake=$1 cpack=$2 source=$3 scratch=$4 compiler=$5 jobs=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/package-common.sh"
# Folder names of different lengths: a folder name left in the program would
# move everything after it.
readonly builds=(first second-build)
# One file time per copy.
readonly file_times=("2001-02-03 04:05:06 UTC" "2012-11-10 09:08:07 UTC")

rm -rf "$scratch"
mkdir -p "$scratch"

in_git=false
git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1 && in_git=true
if ! $in_git && [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    echo "FAIL: $source is not a git checkout and SOURCE_DATE_EPOCH is not set: nothing fixes the package's time"
    exit 1
fi

# The sources, NUL-separated and relative to SOURCE_DIR: in a checkout the
# files git tracks or would offer to track (build folders are ignored, see
# .gitignore), as the working tree has them; otherwise every file outside the
# build folders.
list_sources() {
    if $in_git; then
        git -C "$source" ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' path; do
            [[ -e "$source/$path" || -L "$source/$path" ]] && printf '%s\0' "$path"
        done
    else
        (cd "$source" && find . -type d -exec test -e '{}/CMakeCache.txt' ';' -prune -o ! -type d -print0)
    fi
}

# Copies the sources into COPY with every file's time set to STAMP. A copy of
# a checkout reads the last commit's time from the checkout's repository.
copy_sources() {
    local copy=$1 stamp=$2
    mkdir -p "$copy"
    (cd "$source" && tar --null --files-from="$sources" -cf -) | tar -xf - -C "$copy"
    find "$copy" -exec touch -h -d "$stamp" {} +
    if $in_git; then
        printf 'gitdir: %s\n' "$(git -C "$source" rev-parse --absolute-git-dir)" >"$copy/.git"
    fi
}

build_package() {
    local copy="$scratch/$1/source" build="$scratch/$1/build"
    copy_sources "$copy" "$2"
    echo "building $copy (files stamped $2) in $build at $(date -u '+%F %T')"
    "$cmake" -S "$copy" -B "$build" -DBUILD_TESTING=OFF \
        -DCMAKE_CXX_COMPILER="$compiler" >"$build.log" 2>&1 &&
        "$cmake" --build "$build" -j"$jobs" >>"$build.log" 2>&1 &&
        bash "$here/build-deb.sh" "$cpack" "$build" "$build/deb" >>"$build.log" 2>&1 || {
        echo "FAIL: the build in $build failed"
        cat "$build.log"
        exit 1
    }
    find_debs "$build/deb" || exit 1
    packages+=("$package_deb")
    dbgsyms+=("$dbgsym_deb")
}

sources="$scratch/sources"
list_sources >"$sources"
packages=()
dbgsyms=()
build_package "${builds[0]}" "${file_times[0]}"
# The second build starts in a later second than the first package was made.
sleep 1
build_package "${builds[1]}" "${file_times[1]}"
sha256sum "${packages[@]}" "${dbgsyms[@]}"

# expect_same FIRST SECOND: the two builds' versions of one package.
expect_same() {
    local package
    cmp -s "$1" "$2" && return
    echo "FAIL: the two builds' $(basename "$1") differ"
    for package in "$@"; do
        ar tv "$package"
        dpkg-deb --ctrl-tarfile "$package" | tar -tv --full-time
        dpkg-deb -c "$package" >"$package.list"
        dpkg-deb -I "$package" md5sums >"$package.md5sums" 2>&1
    done
    diff "$1.list" "$2.list"
    diff "$1.md5sums" "$2.md5sums"
    exit 1
}
expect_same "${packages[@]}"
expect_same "${dbgsyms[@]}"
echo "both copies gave the same package and the same debug-symbol package"

# Every entry carries the time of the last commit, not the time of the build.
if $in_git; then
    commit_time=$(git -C "$source" log -1 --format=%ct)
    expected=$(TZ=UTC date -d "@$commit_time" '+%F %T')
    for package in "${packages[0]}" "${dbgsyms[0]}"; do
        stamps=$( (dpkg-deb --ctrl-tarfile "$package" && dpkg-deb --fsys-tarfile "$package") |
            TZ=UTC tar -tv --full-time --ignore-zeros | awk '{ print $4, $5 }' | sort -u)
        [[ $stamps == "$expected" ]] || {
            echo "FAIL: the entries of $package are stamped '$stamps', the last commit is from $expected"
            exit 1
        }
    done
    echo "every entry of both is stamped $expected, the time of the last commit"
else
    echo "$source is not a git checkout: the time stamps were not compared with a commit"
fi
