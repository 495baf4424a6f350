#!/usr/bin/env bash
# The built program under each window manager: what is typed goes where the user works. The edit command on a
# note that is not active, a copy, and a click on the frame of an edited note each leave the
# keyboard with the note meant; an outline drag cut short by the menu leaves no outline behind
# and no later jump. The data file written at SIGTERM tells where the keys went.
# Window managers: none openbox xfwm4 kwin mutter
# Usage: focus_e2e.sh path/to/petariko [window manager]
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

start_display "${2:-none}"
# Note A in the edit state at (40, 50), note B stuck at (300, 120).
start_with_notes '[Style]\r\nSplash=0\r\nMove=2\r\nResize=2\r\n' \
    'A' '40 50 220 90' 0 'B' '300 120 180 100' 1
# With the splash off the title window is never made, so no window manager can pull it in.
[ -z "$(xdotool search --all --pid "$pid" --name '^ペタリコ for Windows$' 2>/dev/null)" ] ||
    fail "the title window was made with the splash off"
a=$(note_at "40 50") || fail "no note A"
b=$(note_at "300 120") || fail "no note B"
# Every shown window of the program: the notes, and an outline while one is drawn.
shown_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }

# A has the keyboard, at the end of its text.
xdotool windowfocus --sync "$a"
xdotool mousemove --window "$a" 200 70 click 1
xdotool type --delay 50 'a'

# "編集する" from B's menu (its second item), then a key: it goes into B.
open_menu "$pid" "$b" 90 50
xdotool key --delay 60 Down Down Return
wait_for 50 has_focus "$b" || fail "B did not get the keyboard from its edit command"
xdotool type --delay 50 'K'

# A click on B's frame, then keys: still B's.
xdotool mousemove --window "$b" 179 50 click 1
xdotool type --delay 50 'L'

# "コピーする" from A's menu, then a key: it goes into the copy.
open_menu "$pid" "$a" 100 60
xdotool key --delay 60 Down Right
submenu() { [ "$(popups "$pid")" -ge 2 ]; }
wait_for 50 submenu || fail "the submenu of 新しいメモ did not open"
xdotool key --delay 60 Down Return
wait_for 50 count_notes 3 || fail "the copy did not appear"
copy=$(note_windows | grep -vx -e "$a" -e "$b")
wait_for 50 has_focus "$copy" || fail "the copy did not get the keyboard"
xdotool type --delay 50 'C'

# An outline resize of B by its bottom-right corner cut short by the menu: no outline stays, and
# B keeps its size even when the mouse crosses its frame later.
xdotool mousemove --sync 479 219
xdotool mousedown 1
for step in 1 2 3 4; do
    xdotool mousemove --sync $((479 + 10 * step)) $((219 + 8 * step))
done
outline_shown() { [ "$(shown_windows)" -eq 4 ]; }
wait_for 50 outline_shown || fail "no outline during the drag: $(shown_windows) windows"
xdotool click 3
wait_for 50 menu_at_pointer "$pid" || fail "the menu did not open during the drag"
xdotool mouseup 1
xdotool key Escape
wait_for 50 no_popups "$pid" || fail "an outline or the menu stayed: $(popups "$pid") popups"
xdotool mousemove --sync 470 170
xdotool mousemove --sync 490 170
# Once B's menu opens and closes again, B has handled every move before it.
open_menu "$pid" "$b" 90 50
xdotool key Escape
wait_for 50 no_popups "$pid" || fail "B's menu did not close"
[ "$(window_geometry "$b")" = "300 120 180 100" ] ||
    fail "B took the abandoned size: $(window_geometry "$b")"
[ "$(shown_windows)" -eq 3 ] || fail "an outline stayed on the screen: $(shown_windows) windows"

stop_program

# The text of each note (its lines joined), sorted: a count line, that many text lines and four
# more lines make a record.
texts=$(awk 'BEGIN { RS = "\r\n" } NR == 1 { next }
    todo == 0 && rest == 0 { todo = $0; rest = 4; text = ""; if (todo == 0) print text; next }
    todo > 0 { text = text $0; if (--todo == 0) print text; next }
    { --rest }' "$work/petariko.dat" | sort)
expected=$(printf '%s\n' 'Aa' 'CAa' 'KLB' | sort)
[ "$texts" = "$expected" ] || fail "the keys went elsewhere: $(echo "$texts" | tr '\n' ' ')"

echo "focus e2e: ok"
