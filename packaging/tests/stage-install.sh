#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh staging folder, as a package build would.
# Usage: stage-install.sh CMAKE BUILD_DIR STAGING_ROOT PREFIX
set -euo pipefail
cmake=$1 build=$2 staging=$3 prefix=$4

rm -rf "$staging"
mkdir -p "$staging"
DESTDIR="$staging" "$cmake" --install "$build" --prefix "$prefix"
