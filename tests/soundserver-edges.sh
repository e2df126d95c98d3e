#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# soundserver-edges.sh SCRIPT FOLDER
# The widget tests' sound server through its edges: stopped when none runs,
# started twice (the second start keeps the first server), busy while clients
# arrive, killed and started again, stopped twice, and asked for something it
# does not do.
set -u

script=${1:?the server script}
folder=${2:?a folder for the server}
rm -rf "$folder"
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
answers() { PULSE_SERVER="unix:$folder/run/native" pactl info >/dev/null 2>&1; }
server_pid() { cat "$folder/run/pid" 2>/dev/null; }

sh "$script" stop "$folder" || fail "stopping a server that never ran"
sh "$script" start "$folder" || fail "the first start"
answers || fail "no server answers after the start"
first=$(server_pid)
sh "$script" start "$folder" || fail "a start while the server runs"
[ "$(server_pid)" = "$first" ] || fail "a second start replaced the running server"
# Clients that arrive while the server is busy wait their turn: a server held
# still takes every one of QUEUED_CLIENTS once it runs again.
QUEUED_CLIENTS=20
kill -STOP "$first"
clients=""
for client in $(seq "$QUEUED_CLIENTS"); do
    answers &
    clients="$clients $!"
done
sleep 1
kill -CONT "$first"
refused=0
for client in $clients; do
    wait "$client" || refused=$((refused + 1))
done
[ "$refused" -eq 0 ] || fail "$refused of $QUEUED_CLIENTS clients that came while the server was busy were refused"

# A server killed outright leaves its socket and pid file; the next start
# replaces both.
kill -KILL "$first"
for poll in $(seq 50); do
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
sh "$script" start "$folder" || fail "a start after the server was killed"
answers || fail "no server answers after a start that followed a kill"
[ "$(server_pid)" != "$first" ] || fail "the killed server's pid file was kept"
first=$(server_pid)
sh "$script" stop "$folder" || fail "the stop"
answers && fail "the server still answers after the stop"
sh "$script" stop "$folder" || fail "stopping a server that is gone"
sh "$script" restart "$folder" 2>/dev/null
[ $? -eq 2 ] || fail "an unknown action did not exit with status 2"

if answers; then
    sh "$script" stop "$folder"
fi
exit $((failures > 0))
