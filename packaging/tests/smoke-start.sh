#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the installed game through its launcher from an unrelated folder on a
# private X server with a window manager and a private sound server, checks
# that the real program runs in its data folder, starts the Hard level with a
# click and waits for the game to open that level's music from the installed
# data, then closes the window as a user would and expects a clean exit.
# Usage: smoke-start.sh INSTALLED_PREFIX SCRATCH_DIR
set -euo pipefail
prefix=$1 scratch=$2
: "${AEROLUME_BINDIR:?}" "${AEROLUME_PROGRAM_DIR:?}" "${AEROLUME_DATA_DIR:?}"

readonly displays=(40 41 42 43 44 45 46 47 48 49)
readonly start_folder=/tmp
readonly window_title=Aerolume
readonly wait_seconds=20
# Label position of a press on the menu's "Hard" panel, and the music it starts.
readonly hard_panel_x=500 hard_panel_y=300
readonly label_left=11 label_top=11
readonly hard_music=Stealth.mp3

launcher="$prefix/$AEROLUME_BINDIR/aerolume"
program=$(readlink -f "$prefix/$AEROLUME_PROGRAM_DIR/aerolume")
data_dir=$(readlink -f "$prefix/$AEROLUME_DATA_DIR")

rm -rf "$scratch"
mkdir -p "$scratch/home"
# Sockets live in a short private folder: a deep build folder would exceed the
# length limit of a socket path.
runtime=$(mktemp -d /tmp/aerolume-smoke.XXXXXX)
# Everything the X clients would keep in the user's home stays in the scratch folder.
export HOME="$scratch/home" XDG_RUNTIME_DIR="$runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
# The game talks to a private sound server only; none may be spawned elsewhere.
printf 'autospawn = no\n' >"$scratch/pulse-client.conf"
export PULSE_CLIENTCONFIG="$scratch/pulse-client.conf"
export PULSE_RUNTIME_PATH="$runtime/pulse" PULSE_STATE_PATH="$scratch/pulse-state"
unset QT_QPA_PLATFORM

started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait
    rm -rf "$runtime"
}
trap cleanup EXIT

start_x_server() {
    local n pid
    for n in "${displays[@]}"; do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
        pid=$!
        for _ in $(seq 50); do
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                started+=("$pid")
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
    done
    echo "FAIL: no free X display among :${displays[0]}..:${displays[-1]}"
    exit 1
}

start_window_manager() {
    openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    started+=("$!")
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "FAIL: openbox did not take over the display"
    exit 1
}

# A null sink plays in real time, so the music file stays open while it plays.
start_sound_server() {
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        --load="module-null-sink sink_name=null" --load=module-native-protocol-unix \
        >"$scratch/pulseaudio.log" 2>&1 &
    started+=("$!")
    for _ in $(seq 50); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "FAIL: the sound server did not start"
    cat "$scratch/pulseaudio.log"
    exit 1
}

# Succeeds once the process has the file open.
has_open() {
    local pid=$1 file=$2 fd
    for fd in /proc/"$pid"/fd/*; do
        [[ $(readlink "$fd" 2>/dev/null) == "$file" ]] && return 0
    done
    return 1
}

start_x_server
start_window_manager
start_sound_server

(cd "$start_folder" && exec "$launcher") >"$scratch/game.log" 2>&1 &
game=$!
started+=("$game")

window=$(timeout "$wait_seconds" xdotool search --sync --onlyvisible --name "^$window_title\$" | head -n 1) || {
    echo "FAIL: no visible window titled $window_title within $wait_seconds s"
    cat "$scratch/game.log"
    exit 1
}
echo "window $window is up"

failures=0
[[ $(xdotool getwindowpid "$window") == "$game" ]] || {
    echo "FAIL: the window belongs to process $(xdotool getwindowpid "$window"), not to the started one ($game)"
    failures=$((failures + 1))
}
# The launcher execs the program, so the process started is the program itself.
[[ $(readlink -f "/proc/$game/exe") == "$program" ]] || {
    echo "FAIL: process runs $(readlink -f "/proc/$game/exe"), expected $program"
    failures=$((failures + 1))
}
[[ $(readlink -f "/proc/$game/cwd") == "$data_dir" ]] || {
    echo "FAIL: program runs in $(readlink -f "/proc/$game/cwd"), expected $data_dir"
    failures=$((failures + 1))
}

xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" $((label_left + hard_panel_x)) $((label_top + hard_panel_y)) click 1
music="$data_dir/Sfx/$hard_music"
for _ in $(seq $((wait_seconds * 10))); do
    has_open "$game" "$music" && break
    sleep 0.1
done
if has_open "$game" "$music"; then
    echo "the Hard level plays $music"
else
    echo "FAIL: the game never opened $music after the press on Hard"
    failures=$((failures + 1))
fi

xdotool key --clearmodifiers alt+F4
for _ in $(seq $((wait_seconds * 10))); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
    echo "FAIL: the game still runs $wait_seconds s after its window was closed"
    exit 1
fi
status=0
wait "$game" || status=$?
[[ $status -eq 0 ]] || {
    echo "FAIL: the game exited with status $status"
    cat "$scratch/game.log"
    failures=$((failures + 1))
}

if [[ $failures -gt 0 ]]; then
    exit 1
fi
echo "started from $start_folder, ran in $data_dir, played its music, closed with status 0"
