#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up to the first frame on screen in a real X session, the game's window
# against a plain window with a label, started in turns; then what creating
# the music objects costs, which is where Phonon loads its back end.
# Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-15}
bench="$build/bench/aerolume_bench_startup"

start_x
start_audio
cd "$project_root"

# Prints the median of each timing column of the runs' result lines.
medians() {
    awk 'function median(list,    v, n, i, j, t) {
            n = split(list, v, " ")
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            return v[int((n + 1) / 2)]
        }
        { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9.]+$/) col[i] = col[i] " " $i; label = $0 }
        END {
            n = split(label, words, " ")
            for (i = 1; i <= n; i++)
                printf "%s ", (i in col) ? sprintf("%.1f", median(col[i])) : words[i]
            print "(medians)"
        }'
}

for mode in plain game; do : >"$session_dir/$mode.txt"; done
for run in $(seq "$runs"); do
    for mode in plain game; do
        "$bench" "$mode" "$EPOCHREALTIME" 2>/dev/null | grep "first frame" >>"$session_dir/$mode.txt"
    done
done
echo "== $runs runs each, ms after process start"
for mode in plain game; do medians <"$session_dir/$mode.txt"; done

echo "== the game with a back end name that does not exist"
: >"$session_dir/nobackend.txt"
for run in $(seq "$runs"); do
    PHONON_BACKEND=nonexistent "$bench" game "$EPOCHREALTIME" 2>/dev/null | grep "first frame" >>"$session_dir/nobackend.txt"
done
medians <"$session_dir/nobackend.txt"

echo "== music objects alone"
"$bench" phonon "$EPOCHREALTIME" 2>/dev/null
