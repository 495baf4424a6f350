#!/usr/bin/env bash
# The built program under each window manager: every note and the title
# window stay out of the task bar and the window switcher, from their first map and through
# the topmost toggle, sticking and editing, locking and a new note.
# Window managers: none openbox xfwm4 kwin mutter
# Usage: task_bar_e2e.sh path/to/petariko [window manager]
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

start_display "${2:-openbox}"
start_with_notes '[Menu]\r\nShortCut=1\r\n' 'first' '40 50 220 90' 0 'stuck' '300 120 180 100' 1

states() { xprop -id "$1" _NET_WM_STATE 2>/dev/null || true; }
skips() {
    local s
    s=$(states "$1")
    [[ $s == *_NET_WM_STATE_SKIP_TASKBAR* && $s == *_NET_WM_STATE_SKIP_PAGER* ]]
}
# Every visible note carries both states (the window manager may take a moment to list them).
all_notes_skip() {
    local w count=0
    for w in $(note_windows); do
        skips "$w" || return 1
        count=$((count + 1))
    done
    [ "$count" -eq "$1" ]
}
check_notes() {
    wait_for 50 all_notes_skip "$1" || fail "$2: $(for w in $(note_windows); do
        echo "$(xdotool getwindowgeometry "$w" | head -1): $(states "$w")"
    done)"
}

check_notes 2 "after the start"

# A change of the topmost flag makes the window anew: it is found again by its place each time.
first() { note_at "40 50"; }
stuck() { note_at "300 120"; }
first >/dev/null || fail "no note at 40,50"
stuck >/dev/null || fail "no note at 300,120"

# Another client rewrites the list of a shown note without the two states: the note asks for them
# again. Openbox and mutter then write the list from their own states; kwin and xfwm4 keep theirs
# and leave the list as the other client wrote it.
if [ "$e2e_wm" = openbox ] || [ "$e2e_wm" = mutter ]; then
    xprop -id "$(first)" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_ABOVE
    check_notes 2 "after another client rewrote a note's states"
fi

# The title window: the splash goes after two seconds, and the version command (the menu's last
# item but one) shows it until it is clicked.
title() { xdotool search --onlyvisible --name '^ペタリコ for Windows$' 2>/dev/null | head -1; }
title_shown() { [ -n "$(title)" ]; }
title_hidden() { ! title_shown; }
wait_for 100 title_hidden || fail "the splash did not go"
open_menu "$pid" "$(stuck)" 100 40
xdotool key --delay 60 Up Up Return
wait_for 50 title_shown || fail "the version command did not show the title window"
wait_for 50 skips "$(title)" || fail "title window: $(states "$(title)")"
xdotool mousemove --window "$(title)" 93 60 click 1
wait_for 50 title_hidden || fail "a click did not hide the title window"

# The topmost toggle through the menu ($1: stuck or first): the seventh item, on and off again.
toggle_topmost() {
    open_menu "$pid" "$($1)" 100 40
    xdotool key --delay 60 Down Down Down Down Down Down Down Return
}
on_top() { [[ $(states "$($1)") == *_NET_WM_STATE_ABOVE* ]]; }
not_on_top() { "$1" >/dev/null && ! on_top "$1"; }
toggle_topmost stuck
wait_for 50 on_top stuck || fail "the topmost toggle did not take: $(states "$(stuck)")"
check_notes 2 "after bringing a note to the top"
toggle_topmost stuck
wait_for 50 not_on_top stuck || fail "the topmost toggle did not come off"
check_notes 2 "after the note went back to normal"

# The note being edited keeps the keyboard through the toggle, which makes its window anew.
keyboard_on_first() { has_focus "$(first)"; }
xdotool mousemove --window "$(first)" 200 70 click 1
wait_for 50 keyboard_on_first || fail "the clicked note did not take the keyboard"
xdotool type --delay 50 '1'
toggle_topmost first
wait_for 50 on_top first || fail "the edited note did not come to the top"
wait_for 50 keyboard_on_first || fail "the note on top lost the keyboard"
xdotool type --delay 50 '2'
toggle_topmost first
wait_for 50 not_on_top first || fail "the edited note did not go back to normal"
wait_for 50 keyboard_on_first || fail "the note back to normal lost the keyboard"
xdotool type --delay 50 '3'

# Once a menu opens and closes again, the program has handled every event before it.
settle() {
    open_menu "$pid" "$(first)" 100 40
    xdotool key Escape
    wait_for 50 no_popups "$pid" || fail "the menu did not close"
}

# Edit the stuck note and stick it again by double clicks; lock the other by its shortcut.
xdotool mousemove --window "$(stuck)" 90 50 click --repeat 2 --delay 80 1
settle
check_notes 2 "after editing"
xdotool mousemove --window "$(stuck)" 90 50 click --repeat 2 --delay 80 1
activate "$(first)"
wait_for 50 keyboard_on_first || fail "the first note did not take the keyboard"
xdotool key ctrl+l
settle
check_notes 2 "after sticking and locking"

# A new note by its shortcut.
activate "$(first)"
wait_for 50 keyboard_on_first || fail "the first note did not take the keyboard"
xdotool key ctrl+n
wait_for 50 count_notes 3 || fail "the new-note shortcut made no note"
check_notes 3 "after a new note"

stop_program
grep -q $'^first123\r$' "$work/petariko.dat" || fail "typing went elsewhere: $(cat -A "$work/petariko.dat")"
echo "task bar e2e: ok"
