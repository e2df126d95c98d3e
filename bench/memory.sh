#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Resident memory over 100 level starts, and, where heaptrack is installed,
# the heap's peak and what is never freed after 4 starts and after 100: a leak
# in a level start would grow with the number of starts.
# Usage: bench/memory.sh BUILD_DIR [STARTS]
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
build=${1:?usage: $0 BUILD_DIR [STARTS]}
starts=${2:-100}
bench="$build/bench/aerolume_bench_levelstarts"
first_round=4

export QT_QPA_PLATFORM=offscreen
# Every level start plays its music, as it does for a player.
start_audio
cd "$project_root"

echo "== resident memory"
"$bench" "$starts" 2>/dev/null

command -v heaptrack >/dev/null || { echo "heaptrack is not installed: no heap figures"; exit 0; }
for count in "$first_round" "$starts"; do
    heaptrack -o "$session_dir/heap-$count" "$bench" "$count" 10 >/dev/null 2>&1
    echo "== heap over $count level starts"
    heaptrack_print -f "$session_dir/heap-$count.zst" 2>/dev/null \
        | grep -E '^(calls to allocation functions|peak heap memory consumption|total memory leaked)'
done
