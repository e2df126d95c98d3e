#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions per frame of every frame case, counted by callgrind: unlike wall
# time they repeat to the instruction on a busy machine. Only the measured frames
# are counted (--toggle-collect); set-up and warm-up are not.
# Usage: bench/callgrind-frames.sh BUILD_DIR [FRAMES [CASE_PATTERN]]
#   CASE_PATTERN  an extended regular expression: only the cases it matches, and the floor
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [FRAMES [CASE_PATTERN]]}
frames=${2:-50}
pattern=${3:-.}
bench="$build/bench/aerolume_bench_frames"
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
cd "$root"

mapfile -t cases < <("$bench" -datatags | sed -n 's/^FrameBench frame //p' | awk -v p="$pattern" 'NR == 1 || $0 ~ p')
printf '%-15s %14s %8s\n' case "instr/frame" "x floor"
floor=""
for name in "${cases[@]}"; do
    out="$work/$name.out"
    valgrind --tool=callgrind --toggle-collect='*measuredFrames*' \
        --callgrind-out-file="$out" "$bench" --frames "$name" "$frames" >"$work/$name.log" 2>&1 \
        || { cat "$work/$name.log" >&2; exit 1; }
    total=$(sed -n 's/^summary: //p' "$out")
    perFrame=$((total / frames))
    [[ -z "$floor" ]] && floor=$perFrame
    awk -v n="$name" -v f="$perFrame" -v base="$floor" 'BEGIN { printf "%-15s %14d %8.2f\n", n, f, f / base }'
done
