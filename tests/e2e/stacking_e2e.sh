#!/usr/bin/env bash
# Stacking and the keyboard under a window manager (or none): at the start the note on top takes
# the keyboard; a topmost note stays above the other notes and other programs' windows, and
# ordinary notes stack among other windows and stay shown while another program is active; a
# dialog of the program is above every note; when a dialog, the help window or a note peeled
# off closes, the keyboard goes back to the note it came from.
# Window managers: none openbox xfwm4 kwin mutter
# Usage: stacking_e2e.sh path/to/petariko [window manager]
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

start_display "${2:-openbox}"
# The topmost note comes last in the file: it is loaded below the others.
start_with_notes '[Style]\r\nSplash=0\r\n[Menu]\r\nShortCut=1\r\n' \
    'A' '40 50 220 90' 0 'B' '300 120 180 100' 1 'T' '360 160 180 100' 5
a=$(note_at "40 50") || fail "no note A"
b=$(note_at "300 120") || fail "no note B"
t=$(note_at "360 160") || fail "no topmost note"

wait_for 100 has_focus "$a" || fail "the note on top did not take the keyboard at the start"
wait_for 100 stacked_below "$b" "$t" || fail "the topmost note is below another: $(stacking_order)"
wait_for 100 stacked_below "$a" "$t" || fail "the topmost note is below the first"

# Another program's window over B: B goes below it, the topmost note stays above it.
xmessage -geometry +320+140 -title other 'another program' >"$work/xmessage.log" 2>&1 &
other_pid=$!
e2e_track "$other_pid"
other_window() { xdotool search --onlyvisible --name '^other$' 2>/dev/null | head -1; }
wait_for 100 other_window || fail "xmessage did not show"
other=$(other_window)
activate "$other"
wait_for 100 stacked_below "$b" "$other" || fail "B stays above another program's window"
if [ "$e2e_wm" != none ]; then
    wait_for 100 stacked_below "$other" "$t" ||
        fail "the topmost note went below another program's window: $(stacking_order)"
fi
for note in "$a" "$b" "$t"; do
    shown "$note" || fail "note $note vanished while another program is active"
done
kill "$other_pid"
wait_for 100 gone "$other_pid" || fail "xmessage did not end"
e2e_untrack "$other_pid"
for note in "$a" "$b" "$t"; do
    wait_for 50 shown "$note" || fail "note $note stayed hidden after the other program ended"
done

# A new note maps on top of the ordinary ones, below the topmost one.
activate "$a"
wait_for 100 has_focus "$a" || fail "A did not take the keyboard again"
xdotool key ctrl+n
wait_for 100 count_notes 4 || fail "the new-note shortcut made no note"
new=$(note_windows | grep -vx -e "$a" -e "$b" -e "$t")
wait_for 100 stacked_below "$new" "$t" || fail "a new note went above the topmost one"

# Peeling the new note off gives the keyboard back to the note used before it.
wait_for 100 has_focus "$new" || fail "the new note did not take the keyboard"
xdotool key ctrl+d
wait_for 100 count_notes 3 || fail "Ctrl+D did not peel the new note off"
wait_for 100 has_focus "$a" || fail "after a note was peeled off no note has the keyboard"
xdotool type 'p'

# The settings dialog (the menu's fourth item from the bottom): above every note, and when it
# closes the keyboard goes back to A.
dialog() { dialog_windows "$pid" | head -1; }
# In front of the user: viewable and not held iconified. A busy kwin that is asked for the dialog
# back during its minimise animation shows it again but may leave _NET_WM_STATE_HIDDEN on it, so
# that property alone does not tell.
on_screen() {
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable &&
        ! xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic
}
open_menu "$pid" "$a" 100 40
xdotool key --delay 60 Up Up Up Up Return
wait_for 100 dialog || fail "the settings dialog did not open"
wait_for 100 stacked_below "$t" "$(dialog)" || fail "the topmost note covers the settings dialog"
# Minimised, the dialog could not be found again (notes stay out of the task bar): it comes back.
if [ "$e2e_wm" != none ]; then
    settings=$(dialog)
    xdotool windowminimize "$settings"
    wait_for 100 on_screen "$settings" || fail "the settings dialog stayed minimised"
    wait_for 100 has_focus "$settings" || fail "the settings dialog came back without the keyboard"
fi
# The dialog takes the keyboard itself; Escape is pressed again until it has gone, as a dialog
# drops the keys that reach it in its first moments. (Focusing it from here could land on the
# dialog just as it closes and leave the keyboard nowhere.)
wait_for 100 has_focus "$(dialog)" || fail "the settings dialog did not take the keyboard"
dialog_gone() { [ -z "$(dialog)" ]; }
escape_until_gone() {
    local round
    for ((round = 0; round < 20; round++)); do
        xdotool key Escape
        wait_for 5 dialog_gone && return 0
    done
    return 1
}
escape_until_gone || fail "Escape did not close the settings dialog"
wait_for 100 has_focus "$a" || fail "after the settings dialog closed no note has the keyboard"
xdotool type 's'

# The help window (the menu's third item from the bottom), closed by Escape.
help_window() { xdotool search --onlyvisible --all --pid "$pid" --name 'ヘルプ$' 2>/dev/null | head -1; }
open_menu "$pid" "$a" 100 40
xdotool key --delay 60 Up Up Up Return
wait_for 100 help_window || fail "the help window did not open"
wait_for 100 has_focus "$(help_window)" || fail "the help window did not take the keyboard"
xdotool key Escape
help_closed() { [ -z "$(help_window)" ]; }
wait_for 100 help_closed || fail "Escape did not close the help window"
wait_for 100 has_focus "$a" || fail "after the help window closed no note has the keyboard"
xdotool type 'h'

stop_program
grep -q $'^pshA\r$' "$work/petariko.dat" || fail "the keys went elsewhere: $(cat -A "$work/petariko.dat")"
echo "stacking e2e ($e2e_wm): ok"
