#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages listed in the given files that are missing.
# A line that differs per Qt names each Qt's package: "5:qtbase5-dev
# 6:qt6-base-dev"; the Qt that qt-major decides picks the one installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
# A fresh image may come without apt's package lists, from which qt-major
# learns whether the release has Phonon for Qt 6.
lists=
eval "$(apt-config shell lists Dir::State::Lists/d)"
if ! compgen -G "$lists*_Packages*" >/dev/null; then
    "${sudo[@]}" apt-get update -qq
fi
qt_major=$("$here/qt-major")

# The package a list's line names for this Qt.
package_of_line() {
    local word
    for word in "$@"; do
        case $word in
        "$qt_major":*) echo "${word#*:}" ;;
        [0-9]:*) ;;
        *) echo "$word" ;;
        esac
    done
}

wanted=()
for list in "$@"; do
    while read -r line; do
        [[ -z "$line" || "$line" == \#* ]] && continue
        # shellcheck disable=SC2086 # the line's words are the choices
        pkg=$(package_of_line $line)
        [[ -z "$pkg" ]] || wanted+=("$pkg")
    done <"$here/$list"
done

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
# One call for everything, so that apt resolves Phonon's back end together
# with its development package.
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${wanted[@]}"
