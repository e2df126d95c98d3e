#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs hardening-check on every ELF file in the package and fails when it finds
# a protection missing that Debian 12 builds with under hardening=+all. That set
# has no control-flow protection, so it is not asked for. What the tool can only
# call "unknown" passes: fortification when the program calls no libc function
# that has a checked variant, and stack clash protection, which it never calls
# missing (and which Debian 12's set does not turn on either).
# Usage: check-hardening.sh DEB_DIR
set -euo pipefail
deb_dir=$1

debs=("$deb_dir"/*.deb)
[[ -f "${debs[0]}" ]] || { echo "FAIL: no .deb in $deb_dir"; exit 1; }
unpacked="$deb_dir/hardening"
rm -rf "$unpacked"
dpkg-deb -x "${debs[0]}" "$unpacked"

is_elf() {
    [[ $(head -c 4 "$1" | od -A n -t x1 | tr -d ' \n') == 7f454c46 ]]
}

# hardening-check from devscripts 2.25 (Debian 13) also looks for AArch64's
# branch protection, which Debian 12's set does not turn on either (nor could
# this machine's objdump see it in an arm64 program); older ones know no such
# check. The help text is read whole first: grep -q would stop reading early,
# and under pipefail the tool's SIGPIPE would fail the pipe.
help=$(hardening-check --help 2>&1 || true)
options=(--nocfprotection)
[[ "$help" != *--nobranchprotection* ]] || options+=(--nobranchprotection)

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

[[ $checked -gt 0 ]] || { echo "FAIL: no ELF file in ${debs[0]}"; exit 1; }
if [[ $failures -gt 0 ]]; then
    echo "$failures of $checked ELF file(s) in ${debs[0]} are not fully hardened"
    exit 1
fi
echo "all $checked ELF file(s) in ${debs[0]} carry Debian's hardening set"
