#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# soundserver.sh start|stop FOLDER
# A PulseAudio server of the widget tests' own in FOLDER, playing into a null
# sink: the game's sound objects then find a server, as on a player's desktop,
# and the tests' output shows their failures rather than the sound system's
# complaints. A server left by a run that was killed is used again; stop
# leaves nothing running, and stopping a server that is gone is no fault.
# PYTHON names the interpreter that hands the server its socket (python3 on
# the PATH when unset).
set -eu

action=${1:?start or stop}
# The server needs absolute paths for its home and runtime folders.
mkdir -p "${2:?the folder for the server}"
folder=$(cd "$2" && pwd)
WAIT_SECONDS=10
POLL_SECONDS=0.2
POLLS=50

export PULSE_RUNTIME_PATH="$folder/run"
export PULSE_SERVER="unix:$folder/run/native"
# A home and state folder of its own keep the server's cookie out of the user's.
export HOME="$folder/home"
export PULSE_STATE_PATH="$folder/state"

answers() { pactl info >/dev/null 2>&1; }
gone() { ! answers; }

# serve_in_background PROGRAM ARGS...: starts the server in a session of its
# own and hands it its socket already listening, the way systemd does. The
# server's own socket queues only five connections, and a dozen widget tests
# starting their levels at once on a busy machine are refused beyond that; this
# one queues SOCKET_BACKLOG. A socket left by a killed server is replaced.
SOCKET_BACKLOG=128
serve_in_background() {
    "${PYTHON:-python3}" - "$PULSE_RUNTIME_PATH/native" "$SOCKET_BACKLOG" "$@" <<'EOF'
import os, socket, subprocess, sys

path, backlog, server = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
if os.path.exists(path):
    os.unlink(path)
listening = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listening.bind(path)
listening.listen(backlog)
# A socket handed over this way is the first descriptor after standard error.
HANDED_FD = 3
os.dup2(listening.fileno(), HANDED_FD)
subprocess.Popen(
    ["sh", "-c", 'LISTEN_FDS=1 LISTEN_PID=$$ exec "$@"', "sh"] + server,
    pass_fds=[HANDED_FD], start_new_session=True,
    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
EOF
}

# wait_for CONDITION WHAT: polls CONDITION for up to WAIT_SECONDS (POLLS polls);
# fails, saying WHAT, if it never holds.
wait_for() {
    polled=0
    until $1; do
        if [ "$polled" -ge "$POLLS" ]; then
            echo "the widget tests' sound server $2 after $WAIT_SECONDS s; see $folder/pulseaudio.log" >&2
            return 1
        fi
        sleep "$POLL_SECONDS"
        polled=$((polled + 1))
    done
}

case $action in
start)
    mkdir -p "$PULSE_RUNTIME_PATH" "$HOME" "$PULSE_STATE_PATH"
    chmod 0700 "$PULSE_RUNTIME_PATH"
    if answers; then
        exit 0
    fi
    serve_in_background pulseaudio --daemonize=no --exit-idle-time=-1 -n \
        --load="module-null-sink sink_name=null" --load=module-native-protocol-unix \
        --log-target="file:$folder/pulseaudio.log" || {
        echo "the widget tests' sound server did not start; see $folder/pulseaudio.log" >&2
        exit 1
    }
    # A server that started but does not answer is not left behind.
    wait_for answers "did not answer" || {
        pulseaudio --kill 2>/dev/null || true
        exit 1
    }
    ;;
stop)
    if answers; then
        pulseaudio --kill
        wait_for gone "still answered" || exit 1
    fi
    ;;
*)
    echo "soundserver.sh: start or stop, not $action" >&2
    exit 2
    ;;
esac
