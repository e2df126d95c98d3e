# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: a private X server, and a private audio
# server when PulseAudio is installed, both ended when the script exits.

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
project_root=$(cd "$bench_dir/.." && pwd)
session_dir=$(mktemp -d /tmp/aerolume-bench.XXXXXX)
session_pids=()

end_session() {
    local pid
    for pid in "${session_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$session_dir"
}
trap end_session EXIT

# The benchmarks keep to displays 50 to 59, clear of the tests' own.
start_x() {
    local n
    for n in 50 51 52 53 54 55 56 57 58 59; do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$session_dir/xvfb.log" 2>&1 &
        session_pids+=($!)
        export DISPLAY=":$n"
        local tries
        for tries in $(seq 50); do
            xdpyinfo >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        echo "Xvfb :$n did not start" >&2
        return 1
    done
    echo "no free display among :50 to :59" >&2
    return 1
}

# A null sink plays in real time, so music is decoded as it would be for a player.
start_audio() {
    command -v pulseaudio >/dev/null || return 0
    export PULSE_RUNTIME_PATH="$session_dir/pulse"
    mkdir -p "$PULSE_RUNTIME_PATH"
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --load="module-null-sink sink_name=null" \
        --load=module-native-protocol-unix >"$session_dir/pulse.log" 2>&1 &
    session_pids+=($!)
    local tries
    for tries in $(seq 50); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "PulseAudio did not start; going on without sound" >&2
}

export XDG_RUNTIME_DIR="$session_dir/xdg"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# Clock ticks of user plus system time: the whole process, or one thread.
cpu_ticks() {
    awk '{ print $14 + $15 }' "$1" 2>/dev/null || echo 0
}

# Percent of one core used by a process (and by its main thread, which does
# all of the game's own work) over the given seconds.
sample_cpu() {
    local pid=$1 seconds=$2 hz
    hz=$(getconf CLK_TCK)
    local all0 main0 all1 main1
    all0=$(cpu_ticks "/proc/$pid/stat")
    main0=$(cpu_ticks "/proc/$pid/task/$pid/stat")
    sleep "$seconds"
    all1=$(cpu_ticks "/proc/$pid/stat")
    main1=$(cpu_ticks "/proc/$pid/task/$pid/stat")
    awk -v a=$((all1 - all0)) -v m=$((main1 - main0)) -v s="$seconds" -v hz="$hz" \
        'BEGIN { printf "%.2f %% of one core (main thread %.2f %%) over %d s", 100 * a / hz / s, 100 * m / hz / s, s }'
}

status_of() {
    awk -v key="$2:" '$1 == key { print $2, $3 }' "/proc/$1/status"
}
