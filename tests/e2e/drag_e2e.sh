#!/usr/bin/env bash
# The built program under Xvfb: a stuck note is moved by its face and resized by its corner with
# the mouse, and the data file written at SIGTERM holds the new place and size.
# Usage: drag_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

start_xvfb 1024x768x24

printf '[Style]\r\nSplash=0\r\nMove=1\r\nResize=1\r\n' >"$work/petariko.INI"
# One stuck note at (100, 100), 200 x 80, in the program's own record format.
printf '%s\r\n' 1 1 'drag me' ' 100 100 200  80' ' 8454143       0 10' 'System' '       1' \
    >"$work/petariko.dat"

start_program 1
note=$(note_windows)
at() { [ "$(window_geometry "$note")" = "$1" ]; }
wait_for 50 at '100 100 200 80' || fail "the note starts at $(window_geometry "$note")"

# Presses at ($1, $2), moves by ($3, $4) in $5 steps and lets go.
drag() {
    local x=$1 y=$2 dx=$3 dy=$4 steps=$5
    xdotool mousemove --sync "$x" "$y"
    xdotool mousedown 1
    for ((i = 1; i <= steps; i++)); do
        xdotool mousemove --sync $((x + dx * i / steps)) $((y + dy * i / steps))
    done
    xdotool mouseup 1
}

# The face lies 3 pixels inside the frame; the grabbed point stays under the mouse.
drag 150 140 60 40 8
wait_for 50 at '160 140 200 80' || fail "moved to $(window_geometry "$note")"

# The bottom-right corner zone is the last 9 pixels of both edges: (359, 219) is the corner pixel.
drag 357 217 40 30 6
wait_for 50 at '160 140 240 110' || fail "resized to $(window_geometry "$note")"

kill -TERM "$pid"
wait_for 100 gone "$pid" || fail "SIGTERM did not end the program"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"

grep -q $'^ 160 140 240 110\r$' "$work/petariko.dat" ||
    fail "saved geometry: $(cat -A "$work/petariko.dat")"

echo "drag e2e: ok"
