#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU and memory of the real program in a real X session: idle on the menu,
# playing level 1 (started by a real click), idle on the credits the player
# reaches by losing, and the peak resident memory of the whole session.
# Usage: bench/session.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
build=${1:?usage: $0 BUILD_DIR [SCREENSHOT_DIR]}
shots=${2:-$session_dir/shots}
sample_seconds=10
credits_wait_limit=300
convert=/usr/bin/convert
compare=/usr/bin/compare
# Scene pixel (0, 0) is window pixel (11, 20); (111, 320) is on the Easy panel.
scene_geometry=1024x640+11+20
easy_panel_x=111
easy_panel_y=320
# The credits frame differs from its picture only by the two score texts.
credits_pixel_limit=30000

mkdir -p "$shots"
start_x
start_audio
cd "$project_root"

"$build/aerolume" >"$session_dir/game.log" 2>&1 &
game=$!
session_pids+=("$game")
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Aerolume$' | head -1)
[[ -n "$wid" ]] || { echo "no game window" >&2; exit 1; }

scene_shot() {
    xwd -id "$wid" -silent | "$convert" xwd:- -crop "$scene_geometry" +repage "png:$shots/$1.png"
}

differing_from_credits() {
    scene_shot credits-probe
    "$compare" -metric AE -fuzz 10% "$shots/credits-probe.png" res/Img/Credits.png null: 2>&1 >/dev/null | cut -d' ' -f1 || true
}

sleep 2
scene_shot menu
echo "menu:    $(sample_cpu "$game" "$sample_seconds")"

xdotool mousemove --window "$wid" "$easy_panel_x" "$easy_panel_y" click 1
sleep 2
scene_shot level1
echo "level 1: $(sample_cpu "$game" "$sample_seconds")"

waited=0
until (( $(differing_from_credits) < credits_pixel_limit )); do
    (( waited < credits_wait_limit )) || { echo "the credits never came" >&2; exit 1; }
    sleep 2
    waited=$((waited + 2))
done
sleep 1
scene_shot credits
echo "credits: $(sample_cpu "$game" "$sample_seconds")"
echo "memory:  VmHWM $(status_of "$game" VmHWM)  VmRSS $(status_of "$game" VmRSS)"
echo "screenshots in $shots"
