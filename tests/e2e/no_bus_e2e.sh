#!/usr/bin/env bash
# Where the desktop has no session bus, the program starts none: no dbus-launch or dbus-daemon of
# its own runs while it shows its notes, and none is left after it ends.
# Usage: no_bus_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

start_xvfb 1024x768x24
unset DBUS_SESSION_BUS_ADDRESS

cp "$program" "$work/petariko"
printf '[Style]\r\nSplash=0\r\n' >"$work/petariko.INI"

# A bus started for the program inherits its runtime folder, which is this test's own.
bus_processes() {
    local pid
    for pid in $(pgrep -x 'dbus-launch|dbus-daemon' || true); do
        if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"; then
            echo "$pid"
        fi
    done
}
# A bus started despite all is ended with the test (dbus-launch may still be forking).
no_bus_processes() {
    local pid
    for pid in $(bus_processes); do kill "$pid" 2>/dev/null || true; done
    [ -z "$(bus_processes)" ]
}
trap 'wait_for 50 no_bus_processes || true; e2e_cleanup' EXIT

"$work/petariko" >"$work/program.log" 2>&1 &
pid=$!
e2e_track "$pid"
one_note() { [ "$(note_windows | wc -l)" -eq 1 ]; }
wait_for 300 one_note || fail "the first note did not appear"
# The tray and the accessibility bridge ask for the bus before the first note shows.
[ -z "$(bus_processes)" ] || fail "a session bus was started: $(bus_processes | xargs ps -o pid,args -p)"
kill -TERM "$pid"
wait_for 200 gone "$pid" || fail "the program did not end"
e2e_untrack "$pid"
[ -z "$(bus_processes)" ] || fail "a session bus was left: $(bus_processes | xargs ps -o pid,args -p)"
