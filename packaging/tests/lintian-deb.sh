#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Debian's package checker on the package with its default profile and
# fails on any error or warning it reports, and on the informational tags that
# say the program was stripped or hardened otherwise than Debian does it.
# Usage: lintian-deb.sh DEB_DIR
set -euo pipefail
deb_dir=$1
readonly refused_info_tags='binary-has-unneeded-section|hardening-no-[a-z-]+'

command -v lintian >/dev/null || { echo "FAIL: lintian is not installed"; exit 1; }
debs=("$deb_dir"/*.deb)
[[ -f "${debs[0]}" ]] || { echo "FAIL: no .deb in $deb_dir"; exit 1; }
lintian --version
status=0
report=$(lintian --fail-on error,warning --display-info --tag-display-limit 0 "${debs[0]}") || status=$?
echo "$report"
if [[ $status -ne 0 ]]; then
    echo "FAIL: lintian reports errors or warnings on ${debs[0]} (status $status)"
    exit 1
fi
if grep -Eq "^I: [^ ]+: ($refused_info_tags) " <<<"$report"; then
    echo "FAIL: lintian finds the program stripped or hardened otherwise than Debian does"
    exit 1
fi
echo "lintian reports no error, no warning and no stripping or hardening note on ${debs[0]}"
