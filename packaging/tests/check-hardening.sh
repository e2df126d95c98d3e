#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs hardening-check on every ELF file in the package and fails when it finds
# a protection missing that this Debian release builds its packages with for
# the package's architecture (`DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags`; without dpkg-buildflags, Debian 12's set, which the build
# takes then). The stack protector, fortification, read-only relocations,
# immediate binding and PIE are in every release's set and always asked for.
# What the release's flags do not give is not asked for, and neither is what
# the tool cannot read in this architecture's programs; the check says which.
# What the tool can only call "unknown" passes: fortification when the program
# calls no libc function that has a checked variant, and stack clash
# protection, which it never calls missing.
# Usage: check-hardening.sh DEB_DIR CXX_COMPILER
set -euo pipefail
deb_dir=$1 compiler=$2
. "$(dirname "$0")/package-common.sh"

find_debs "$deb_dir"
deb=$package_deb
unpacked="$deb_dir/hardening"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
arch=$(dpkg-deb -f "$deb" Architecture)

is_elf() {
    [[ $(head -c 4 "$1" | od -A n -t x1 | tr -d ' \n') == 7f454c46 ]]
}

release_flags=$(release_cxxflags "$arch")
echo "the release's flags for $arch: $release_flags"
gives() {
    [[ " $release_flags " == *" $1"* ]]
}

# The help text is read whole first: grep -q would stop reading early, and
# under pipefail the tool's SIGPIPE would fail the pipe. hardening-check from
# devscripts 2.25 (Debian 13) knows AArch64's branch protection, older ones
# do not.
help=$(hardening-check --help 2>&1 || true)
options=()
leave_out() {
    local option=$1
    shift
    echo "not asked for: $*"
    [[ -z "$option" ]] || options+=("$option")
}

# Control-flow protection: read from x86's program notes (IBT, SHSTK), which
# the linker gives a program only when every object it links has them. Where
# the C library's start file has none (Debian 13's), no program linked with it
# has them, however it was compiled, and the tool cannot see the protection.
# The debug-symbol check finds the flag in the program's record of how it was
# compiled.
if ! gives -fcf-protection; then
    leave_out --nocfprotection "control-flow protection (-fcf-protection): not in the release's flags for $arch"
else
    start_file=$(readlink -f "$("$compiler" -print-file-name=Scrt1.o)")
    start_notes=$(readelf -n "$start_file")
    [[ $start_notes == *"x86 feature: IBT, SHSTK"* ]] ||
        leave_out --nocfprotection "control-flow protection (-fcf-protection): hardening-check reads it from the program's IBT/SHSTK note, which the C library's start file $start_file lacks, so that no program linked with it has one"
fi
# Branch protection: read from AArch64's program notes (BTI, PAC).
if [[ "$help" != *--nobranchprotection* ]]; then
    if gives -mbranch-protection; then
        leave_out "" "branch protection (-mbranch-protection): this hardening-check does not know it"
    fi
elif ! gives -mbranch-protection; then
    leave_out --nobranchprotection "branch protection (-mbranch-protection): not in the release's flags for $arch"
fi
# Stack clash protection: the tool looks for the probes of x86 stack frames
# larger than a page, and calls everything else "unknown": it cannot tell the
# protection missing, in a program without such frames, as the game's, or in
# another architecture's. The debug-symbol check finds the flag in the
# program's record of how it was compiled.
if gives -fstack-clash-protection; then
    leave_out "" "stack clash protection (-fstack-clash-protection): hardening-check cannot tell it missing"
fi

# GCC zeroes a structure on 32-bit ARM by calling plain memset, which the tool
# counts as an unprotected call of a function that has a checked variant: a
# program whose only such calls are to memset is asked for the rest alone.
only_memset_unprotected() {
    local report
    report=$(hardening-check -v "${options[@]}" "$1" 2>&1 || true)
    [[ "$report" == *"Fortify Source functions: no, only unprotected functions found!"* ]] || return 1
    [[ $(grep -E '^\s+unprotected: ' <<<"$report" | sed 's/^\s*unprotected: //' | sort -u) == memset ]]
}

checked=0 failures=0
while IFS= read -r -d '' path; do
    is_elf "$path" || continue
    checked=$((checked + 1))
    file_options=("${options[@]}")
    if only_memset_unprotected "$path"; then
        echo "not asked for in ${path#"$unpacked"}: fortification, whose only unprotected calls are to memset"
        file_options+=(--nofortify)
    fi
    hardening-check "${file_options[@]}" "$path" || {
        echo "FAIL: ${path#"$unpacked"} lacks a protection of Debian's hardening set"
        failures=$((failures + 1))
    }
done < <(find "$unpacked" -type f -print0)

[[ $checked -gt 0 ]] || { echo "FAIL: no ELF file in $deb"; exit 1; }
if [[ $failures -gt 0 ]]; then
    echo "$failures of $checked ELF file(s) in $deb are not fully hardened"
    exit 1
fi
echo "all $checked ELF file(s) in $deb carry the release's hardening set"
