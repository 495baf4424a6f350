#!/usr/bin/env bash
# The built program under Xvfb, in a folder of its own: it puts the stored notes where they were,
# writes them back (with the backup) when it gets SIGTERM, and refuses a second copy meanwhile.
# Usage: startup_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

start_xvfb 1024x768x24

printf '[DataFile]\r\nBackUp=1\r\n' >"$work/petariko.INI"
# Three notes in the program's own record format: text, geometry, colours, font, flags. The third
# lies beyond the right edge of the screen and is pulled back to it.
printf '%s\r\n' 3 \
    2 '買い物メモ' '牛乳とパン' '  40  50 220  90' ' 8454143       0 10' 'System' '       0' \
    1 '貼ったまま' ' 300 120 180 100' ' 8454143       0 10' 'System' '       1' \
    1 'third note' '1100 400 200  80' '16777088     255 12' 'System' '       0' \
    >"$work/petariko.dat"
chmod 640 "$work/petariko.dat"
cp "$work/petariko.dat" "$work/start-up.dat"
# The note shown pulled onto this screen keeps its place in the file, as another screen shows it.
cp "$work/start-up.dat" "$work/expected.dat"

start_program 3
first_pid=$pid

geometries=$(for w in $(note_windows); do window_geometry "$w"; done | sort -n)
expected_geometries=$(printf '%s\n' '40 50 220 90' '300 120 180 100' '824 400 200 80' | sort -n)
[ "$geometries" = "$expected_geometries" ] || fail "note geometry: $geometries"
# The first record, the note used last, is on top of the others (xwininfo lists the top first).
top=$(xwininfo -root -children | grep -F '"ペタリコ for Windows "' | head -1)
[[ $top == *+40+50* ]] || fail "the first record is not on top: $top"

# Runs the command after $1 (which names the copy) as another copy of the program and checks
# that it refuses to start: it says so in a message box and ends once the box is answered, and
# the first copy keeps running with its notes.
refused_copy() {
    local what=$1 copy box
    shift
    "$@" >"$work/$what.log" 2>&1 &
    copy=$!
    e2e_track "$copy"
    refused() { grep -q 'ペタリコは２つ以上起動できません' "$work/$what.log"; }
    wait_for 100 refused || fail "the $what copy did not refuse to start"
    box_shown() { [ -n "$(xdotool search --onlyvisible --pid "$copy" 2>/dev/null)" ]; }
    wait_for 100 box_shown || fail "the $what copy showed no message box"
    box=$(xdotool search --onlyvisible --pid "$copy" | head -1)
    [ "$(xdotool getwindowname "$box")" = "ペタリコ for Windows" ] ||
        fail "the $what copy's message box caption"
    answer_box "$box" || fail "the $what copy's box did not close"
    wait_for 100 gone "$copy" || fail "the $what copy did not end after its message"
    e2e_untrack "$copy"
    gone "$first_pid" && fail "the first copy ended"
    count_notes 3 || fail "the first copy's notes changed"
}

# A second copy in the same folder says so and ends; the first one keeps running.
refused_copy second "$work/petariko"
# Nor does a copy whose environment names another runtime folder, or none at all.
mkdir -m 700 "$work/cache"
refused_copy third env -u XDG_RUNTIME_DIR XDG_CACHE_HOME="$work/cache" "$work/petariko"

kill -TERM "$first_pid"
wait_for 100 gone "$first_pid" || fail "SIGTERM did not end the program"
status=0
wait "$first_pid" || status=$?
e2e_untrack "$first_pid"
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"

# Each record on one line. No note was focused, so they stay in the order they were read.
records() {
    awk 'BEGIN { RS = "\r\n" } NR == 1 { print "count " $0; next } /^#petariko-versions/ { exit }
        left == 0 { left = $0 + 5; record = "" }
        { record = record $0 "|"; if (--left == 0) print record }' "$1"
}
[ "$(records "$work/petariko.dat")" = "$(records "$work/expected.dat")" ] ||
    fail "saved notes differ: $(cat -A "$work/petariko.dat")"
cmp -s "$work/petariko.bak" "$work/start-up.dat" || fail "the backup is not the start-up file"
[ "$(stat -c %a "$work/petariko.dat")" = 640 ] || fail "the data file lost its permissions"

echo "startup e2e: ok"
