#!/usr/bin/env bash
# メモの一覧 under each window manager: opened by the command line while another note has the
# keyboard, it takes the keys typed into its search field; Enter brings the note found to the
# front with the keyboard, so what is typed next goes into it; Escape closes the list. The data
# file written at SIGTERM tells where the keys went.
# Window managers: none openbox xfwm4 kwin mutter
# Usage: note_list_e2e.sh path/to/petariko [window manager]
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

start_display "${2:-none}"
unset DBUS_SESSION_BUS_ADDRESS
start_with_notes '[Style]\r\nSplash=0\r\n' 'alpha' '40 50 220 90' 0 'beta' '300 120 220 90' 0
a=$(note_at "40 50") || fail "no note alpha"
b=$(note_at "300 120") || fail "no note beta"
activate "$b"
wait_for 50 has_focus "$b" || fail "beta did not get the keyboard"

list_window() { xdotool search --onlyvisible --name '^メモの一覧$' 2>/dev/null | head -1; }
list_has_focus() { local w; w=$(list_window) && [ -n "$w" ] && has_focus "$w"; }
"$work/petariko" --list-window || fail "--list-window"
wait_for 100 list_has_focus || fail "the list did not get the keyboard"

xdotool type --delay 60 'ALP'
xdotool key Return
wait_for 50 has_focus "$a" || fail "Enter did not give alpha the keyboard: focus $(xdotool getwindowfocus) a $a b $b list $(list_window)"
[ -z "$(list_window)" ] || fail "the list stayed open"
xdotool key End
xdotool type --delay 60 '!'

"$work/petariko" --list-window || fail "--list-window again"
wait_for 100 list_has_focus || fail "the list did not get the keyboard again"
xdotool key Escape
gone_list() { [ -z "$(list_window)" ]; }
wait_for 50 gone_list || fail "Escape did not close the list"

stop_program
grep -q '^alpha!' "$work/petariko.dat" || fail "the key did not reach alpha: $(tr -d '\r' <"$work/petariko.dat" | sed -n 3p)"
echo "note list under $e2e_wm: found by its search, brought to the front with the keyboard"
