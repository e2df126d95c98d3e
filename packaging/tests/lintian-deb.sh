#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Debian's package checker on the package and its debug-symbol package
# with its default profile and fails on any error or warning it reports, and
# on the informational tags that say the program was stripped or hardened
# otherwise than Debian does it.
# Usage: lintian-deb.sh DEB_DIR
set -euo pipefail
deb_dir=$1
. "$(dirname "$0")/package-common.sh"
readonly refused_info_tags='binary-has-unneeded-section|hardening-no-[a-z-]+'

command -v lintian >/dev/null || { echo "FAIL: lintian is not installed"; exit 1; }
find_debs "$deb_dir"
debs=("$package_deb" "$dbgsym_deb")
lintian --version
status=0
report=$(lintian --fail-on error,warning --display-info --tag-display-limit 0 "${debs[@]}") || status=$?
echo "$report"
if [[ $status -ne 0 ]]; then
    echo "FAIL: lintian reports errors or warnings on ${debs[*]} (status $status)"
    exit 1
fi
if grep -Eq "^I: [^ ]+: ($refused_info_tags) " <<<"$report"; then
    echo "FAIL: lintian finds the program stripped or hardened otherwise than Debian does"
    exit 1
fi
echo "lintian reports no error, no warning and no stripping or hardening note on ${debs[*]}"
