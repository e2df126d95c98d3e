#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Frame pacing and CPU of play in a real X session: the real window, its own
# event loop and timers, first on an idle machine, then on two cores shared
# with two busy processes, as on a small laptop doing other work. A lone 40 ms
# timer run the same way shows what the machine itself allows.
# Usage: bench/pacing.sh BUILD_DIR [LEVEL] [FRAMES]
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
build=${1:?usage: $0 BUILD_DIR [LEVEL] [FRAMES]}
level=${2:-4}
frames=${3:-500}
bench="$build/bench/aerolume_bench_pacing"
# CPU is sampled over ten seconds well inside the frames measured.
sample_from=5
sample_seconds=10

start_x
start_audio
cd "$project_root"

# Runs the bench (a level, or "bare" for a lone timer) with the command prefix
# in pin, sampling its CPU from outside meanwhile.
pin=()
measure() {
    "${pin[@]}" "$bench" "$1" "$frames" >"$session_dir/pacing.out" 2>"$session_dir/pacing.err" &
    local pid=$!
    sleep "$sample_from"
    local cpu
    cpu=$(sample_cpu "$pid" "$sample_seconds")
    local status=0
    wait "$pid" || status=$?
    cat "$session_dir/pacing.out"
    echo "cpu from /proc/$pid/stat: $cpu"
    [[ $status -eq 0 ]] || { echo "pacing run failed:" >&2; tail -5 "$session_dir/pacing.err" >&2; }
}

echo "== idle machine ($(nproc) cores)"
measure "$level"
measure bare

echo "== pinned to cores 0 and 1 beside two busy processes"
busy=()
for core in 0 1; do
    taskset -c "$core" sh -c 'while :; do :; done' &
    busy+=($!)
done
pin=(taskset -c 0,1)
measure "$level"
measure bare
kill "${busy[@]}"
wait "${busy[@]}" 2>/dev/null || true
