#!/usr/bin/env bash
# Notes on every workspace (under each window manager, three workspaces or more): with the
# setting on, every note shows on the second workspace too, a note loaded as topmost and a note
# whose window the topmost toggle made anew as well; without it they stay on the first.
# Window managers: openbox xfwm4 kwin mutter
# Usage: workspaces_e2e.sh path/to/petariko [window manager]
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

start_display "${2:-openbox}"
three_desktops() { [ "$(xprop -root _NET_NUMBER_OF_DESKTOPS | grep -o '[0-9]*$')" -ge 3 ]; }
wait_for 30 three_desktops || xdotool set_num_desktops 4 # kwin starts with one
wait_for 100 three_desktops || fail "$e2e_wm did not start with three workspaces or more"
# The second note is loaded as topmost: it is on every workspace as well.
write_notes 'first' '40 50 220 90' 0 'second' '300 120 180 100' 5
# mutter names the current workspace only once it has switched.
on_desktop() { [ "$(xprop -root _NET_CURRENT_DESKTOP | grep -o '= [0-9]*$' || echo '= 0')" = "= $1" ]; }
go_to() {
    xdotool set_desktop "$1"
    wait_for 50 on_desktop "$1" || fail "the window manager did not switch to workspace $1"
}

# Whether every note is on workspace $1 (4294967295: on all). kwin and mutter keep a window of
# another workspace mapped, so the desktop the window manager gives is what tells.
every_note_on() {
    local w
    for w in $(xdotool search --all --pid "$pid" --name '^ペタリコ for Windows $' 2>/dev/null); do
        xprop -id "$w" _NET_WM_DESKTOP | grep -q "= $1\$" || return 1
    done
}

# Runs the program with the settings text $1 and checks the notes on the second workspace.
run_with() {
    printf '%b' "$1" >"$work/petariko.INI"
    go_to 0
    start_program 2
}

run_with '[Style]\r\nSplash=0\r\nAllWorkspaces=1\r\n'
go_to 1
wait_for 50 count_notes 2 || fail "with the setting on, the notes are not on the second workspace"
wait_for 50 every_note_on 4294967295 || fail "with the setting on, a note is not on every workspace"

# The topmost toggle makes the note's window anew; it stays on every workspace.
note=$(note_at "40 50") || fail "no note at 40,50"
xdotool mousemove --window "$note" 100 40 click 3
menu_open() { [ "$(xdotool search --onlyvisible --class petariko | wc -l)" -gt 2 ]; }
wait_for 50 menu_open || fail "the note's menu did not open"
xdotool key --delay 60 Down Down Down Down Down Down Down Return
on_top() { xprop -id "$(note_at "40 50")" _NET_WM_STATE | grep -q ABOVE; }
wait_for 50 on_top || fail "the topmost toggle did not take"
go_to 2
wait_for 50 count_notes 2 || fail "after the topmost toggle a note left the other workspaces"
wait_for 50 every_note_on 4294967295 || fail "after the topmost toggle a note left the other workspaces"
stop_program

run_with '[Style]\r\nSplash=0\r\n'
go_to 1
wait_for 50 every_note_on 0 || fail "without the setting the notes are not on the first workspace"
go_to 0
wait_for 50 count_notes 2 || fail "without the setting the notes left the first workspace"
stop_program
echo "workspaces e2e: ok"
