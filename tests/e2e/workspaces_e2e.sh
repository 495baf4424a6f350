#!/usr/bin/env bash
# Notes on every workspace (openbox on Xvfb, four workspaces): with the setting on, the notes
# show on the second workspace too, also after the topmost toggle made a note's window anew;
# without it they stay on the first.
# Usage: workspaces_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

start_xvfb 1024x768x24
start_openbox
four_desktops() { xprop -root _NET_NUMBER_OF_DESKTOPS | grep -q '= 4'; }
wait_for 100 four_desktops || fail "openbox did not start with four workspaces"

cp "$program" "$work/petariko"
printf '%s\r\n' 2 \
    1 'first' '  40  50 220  90' ' 8454143       0 10' 'System' '       0' \
    1 'second' ' 300 120 180 100' ' 8454143       0 10' 'System' '       1' \
    >"$work/petariko.dat"

count_notes() { [ "$(note_windows | wc -l)" -eq "$1" ]; }
on_desktop() { xprop -root _NET_CURRENT_DESKTOP | grep -q "= $1\$"; }
go_to() {
    xdotool set_desktop "$1"
    wait_for 50 on_desktop "$1" || fail "the window manager did not switch to workspace $1"
}

# Runs the program with the settings text $1 and checks the notes on the second workspace.
run_with() {
    printf '%b' "$1" >"$work/petariko.INI"
    go_to 0
    "$work/petariko" >"$work/program.log" 2>&1 &
    pid=$!
    e2e_track "$pid"
    wait_for 200 count_notes 2 || fail "the two notes did not appear"
}
stop_program() {
    kill -TERM "$pid"
    wait_for 100 gone "$pid" || fail "SIGTERM did not end the program"
    e2e_untrack "$pid"
}

run_with '[Style]\r\nSplash=0\r\nAllWorkspaces=1\r\n'
go_to 1
wait_for 50 count_notes 2 || fail "with the setting on, the notes are not on the second workspace"

# The topmost toggle makes the note's window anew; it stays on every workspace.
note=$(note_windows | head -1)
xdotool mousemove --window "$note" 100 40 click 3
menu_open() { [ "$(xdotool search --onlyvisible --class petariko | wc -l)" -gt 2 ]; }
wait_for 50 menu_open || fail "the note's menu did not open"
xdotool key --delay 60 Down Down Down Down Down Down Down Return
on_top() { for w in $(note_windows); do xprop -id "$w" _NET_WM_STATE | grep -q ABOVE && return 0; done; return 1; }
wait_for 50 on_top || fail "the topmost toggle did not take"
go_to 2
wait_for 50 count_notes 2 || fail "after the topmost toggle a note left the other workspaces"
stop_program

run_with '[Style]\r\nSplash=0\r\n'
go_to 1
wait_for 30 count_notes 0 || fail "without the setting the notes show on the second workspace"
go_to 0
wait_for 50 count_notes 2 || fail "without the setting the notes left the first workspace"
stop_program
echo "workspaces e2e: ok"
