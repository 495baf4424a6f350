#!/usr/bin/env bash
# The keyboard reaches a note's menu under each window manager: the note on top has the keyboard
# at the start; the Menu key and Shift+F10 open the menu as a right click does, in the edit state
# at the caret and in the stuck state at the note's corner, and the keys then choose a command.
# Window managers: none openbox xfwm4 kwin mutter
# Usage: menu_key_e2e.sh path/to/petariko [window manager]
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

start_display "${2:-openbox}"
start_with_notes '[Style]\r\nSplash=0\r\n' 'edit' '40 50 220 90' 0 'stuck' '400 300 180 100' 1

# The open menu: a shown window of the program named as the program, not as one of its windows.
menu_window() {
    local w
    for w in $(xdotool search --onlyvisible --class petariko 2>/dev/null); do
        [ "$(xdotool getwindowname "$w")" = petariko ] &&
            [ "$(window_geometry "$w" | cut -d' ' -f4)" -gt 100 ] && { echo "$w"; return 0; }
    done
    return 1
}
menu_closed() { ! menu_window; }
menu_count() {
    local n=0 w
    for w in $(xdotool search --onlyvisible --class petariko 2>/dev/null); do
        [ "$(xdotool getwindowname "$w")" = petariko ] && n=$((n + 1))
    done
    echo "$n"
}
# A menu just mapped may not hold the keyboard yet: the key is pressed again until it took.
press_until() {
    local key=$1
    shift
    for ((round = 0; round < 10; round++)); do
        xdotool key "$key"
        wait_for 10 "$@" && return 0
    done
    return 1
}
submenu_open() { [ "$(menu_count)" -ge 2 ]; }
active_is() { has_focus "$1"; }

# Opens the menu with the keys $2 on note $1 and checks its top-left corner lies in "$3".
open_by_key() {
    local note=$1 keys=$2 x y
    wait_for 50 active_is "$note" || fail "the note did not take the keyboard"
    xdotool key "$keys"
    wait_for 50 menu_window || fail "$keys opened no menu"
    read -r x y _ <<<"$(window_geometry "$(menu_window)")"
    echo "$x $y"
}

edit=$(note_at "40 50")
# At the start the note on top, the file's first, takes the keyboard without a click.
wait_for 50 active_is "$edit" || fail "the note on top did not take the keyboard at the start"
xdotool mousemove --window "$edit" 120 30 click 1
for keys in Menu shift+F10; do
    read -r x y <<<"$(open_by_key "$edit" "$keys")"
    # At the caret: inside the note, below the first text line.
    ((x >= 40 && x < 260 && y > 50 && y < 140)) || fail "$keys opened the menu at $x,$y"
    press_until Escape menu_closed || fail "Escape did not close the menu"
done

stuck=$(note_at "400 300")
xdotool mousemove --window "$stuck" 90 50 click 1
read -r x y <<<"$(open_by_key "$stuck" shift+F10)"
[ "$x $y" = "400 300" ] || fail "on a stuck note the menu opened at $x,$y, not at its corner"
# As a right click opens it: no submenu is open; Down selects the first item, Right opens
# 新しいメモ's submenu, Return takes its first item.
wait_for 10 submenu_open && fail "the menu opened by key opened a submenu by itself"
# The menu is mapped and open: Qt hands it every key from now on.
xdotool key Down
press_until Right submenu_open || fail "Right did not open the submenu of the first item"
press_until Return count_notes 3 || fail "the keys did not choose 新しいメモ from the menu"

stop_program
echo "menu key e2e: ok"
