#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the debug-symbol package: its control fields tie it to the package's
# version, architecture and program, and installed beside the package (both
# unpacked into one root) it gives gdb the installed program's functions and
# source lines, named relative to the sources, which the program alone does
# not. Its record of how each part of the program was compiled names every
# code-generating flag of the release's hardening set, those hardening-check
# cannot read included. GDB is the debugger that reads the package's
# architecture (gdb-multiarch for a cross build's).
# Usage: check-dbgsym.sh DEB_DIR PREFIX GDB
set -uo pipefail
deb_dir=$1 prefix=$2 gdb=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/package-common.sh"
: "${AEROLUME_PROGRAM_DIR:?}"
# A function of the program and the source file that defines it.
readonly probes=("main" "src/app/main.cpp" "MainWindow::switchMusic" "src/sound/sound.cpp")
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

find_debs "$deb_dir" || exit 1
echo "checking $dbgsym_deb beside $package_deb"
package=$(dpkg-deb -f "$package_deb" Package)
version=$(dpkg-deb -f "$package_deb" Version)
arch=$(dpkg-deb -f "$package_deb" Architecture)
expect_field() {
    local name=$1 expected=$2 value
    value=$(dpkg-deb -f "$dbgsym_deb" "$name")
    [[ $value == "$expected" ]] || fail "$name is '$value', expected '$expected'"
}
expect_field Package "$package-dbgsym"
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Depends "$package (= $version)"
expect_field Section debug

root="$deb_dir/dbgsym-root"
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$package_deb" "$root" && dpkg-deb -x "$dbgsym_deb" "$root" || fail "cannot unpack the packages"
program="$root$prefix/$AEROLUME_PROGRAM_DIR/aerolume"
build_id=$(readelf -n "$program" | awk '$1 == "Build" && $2 == "ID:" { print $3 }')
[[ -n $build_id ]] || fail "the packaged program has no build id"
expect_field Build-Ids "$build_id"
debug_file="$root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
[[ -f $debug_file ]] || fail "no ${debug_file#"$root"} for the program's build id $build_id"
symbols=$(dpkg-deb -c "$dbgsym_deb" | awk '$1 !~ /^d/ { print $6 }')
[[ $symbols == "./${debug_file#"$root/"}"$'\n'"./usr/share/doc/$package-dbgsym" ]] ||
    fail "the debug-symbol package holds more or less than the program's symbols: $symbols"

# The release's code-generating hardening flags (-f..., -m...), each as every
# compile unit of the program records it (-fcf-protection as
# -fcf-protection=full).
producers=$(readelf --debug-dump=info "$debug_file" 2>/dev/null | grep DW_AT_producer | sed 's/.*): //' | sort -u)
[[ -n $producers ]] || fail "${debug_file#"$root"} records no compile unit"
for flag in $(release_cxxflags "$arch"); do
    [[ $flag == -[fm]* && $flag != -ffile-prefix-map=* ]] || continue
    lacking=$(grep -v -e " $flag " -e " $flag=" <<<"$producers" || true)
    if [[ -n $lacking ]]; then
        fail "parts of the program were compiled without $flag: $lacking"
    else
        echo "every part of the program was compiled with $flag"
    fi
done

# What gdb says of each probe: its source line, or that it has none.
line_of() {
    local function=$1
    shift
    "$gdb" -batch -nx "$@" -ex "info line $function" "$program" 2>&1
}
for ((i = 0; i < ${#probes[@]}; i += 2)); do
    function=${probes[i]} file=${probes[i + 1]}
    with=$(line_of "$function" -iex "set debug-file-directory $root/usr/lib/debug")
    if [[ $with =~ ^Line\ [0-9]+\ of\ \"\./$file\" ]]; then
        echo "gdb finds $function in ./$file with the debug symbols: ${with%%$'\n'*}"
    else
        fail "gdb does not find $function in ./$file with the debug symbols: $with"
    fi
    without=$(line_of "$function" -iex "set debug-file-directory $root/nowhere")
    [[ $without != *"of \"./$file\""* ]] || fail "the program alone gives gdb $function's line: $without"
done

if [[ $failures -gt 0 ]]; then
    echo "$failures problem(s) in $dbgsym_deb"
    exit 1
fi
echo "$dbgsym_deb gives the debugger the installed program's symbols"
