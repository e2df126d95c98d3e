#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Debian's package checker on the package with its default profile and
# fails on any error or warning it reports.
# Usage: lintian-deb.sh DEB_DIR
set -euo pipefail
deb_dir=$1

command -v lintian >/dev/null || { echo "FAIL: lintian is not installed"; exit 1; }
debs=("$deb_dir"/*.deb)
[[ -f "${debs[0]}" ]] || { echo "FAIL: no .deb in $deb_dir"; exit 1; }
lintian --version
status=0
lintian --fail-on error,warning --tag-display-limit 0 "${debs[0]}" || status=$?
if [[ $status -ne 0 ]]; then
    echo "FAIL: lintian reports errors or warnings on ${debs[0]} (status $status)"
    exit 1
fi
echo "lintian reports no error and no warning on ${debs[0]}"
