#!/usr/bin/env bash
# The built program under Xvfb, in a folder of its own: it puts the stored notes where they were,
# writes them back (with the backup) when it gets SIGTERM, and refuses a second copy meanwhile.
# Usage: startup_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
work=$(mktemp -d)
xvfb_pid=""
first_pid=""
second_pid=""

cleanup() {
    for pid in $second_pid $first_pid $xvfb_pid; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -e "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; i++)); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

gone() { ! kill -0 "$1" 2>/dev/null; }

export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

display=""
for n in $(seq 90 189); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || fail "no free X display"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
wait_for 100 xwininfo -root || fail "Xvfb did not start"

cp "$program" "$work/petariko"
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
sed 's/^1100 400 200  80/ 824 400 200  80/' "$work/start-up.dat" >"$work/expected.dat"

"$work/petariko" >"$work/first.log" 2>&1 &
first_pid=$!

note_windows() { xdotool search --onlyvisible --name '^ペタリコ for Windows $' 2>/dev/null || true; }
three_notes() { [ "$(note_windows | wc -l)" -eq 3 ]; }
wait_for 200 three_notes || fail "the three notes did not appear: $(note_windows | wc -l)"

geometries=$(for w in $(note_windows); do
    xwininfo -id "$w" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
done | sort -n)
expected_geometries=$(printf '%s\n' '40 50 220 90' '300 120 180 100' '824 400 200 80' | sort -n)
[ "$geometries" = "$expected_geometries" ] || fail "note geometry: $geometries"

# A second copy in the same folder says so and ends; the first one keeps running.
"$work/petariko" >"$work/second.log" 2>&1 &
second_pid=$!
refused() { grep -q 'ペタリコは２つ以上起動できません' "$work/second.log"; }
wait_for 100 refused || fail "the second copy did not refuse to start"
box_shown() { [ -n "$(xdotool search --onlyvisible --pid "$second_pid" 2>/dev/null)" ]; }
wait_for 100 box_shown || fail "the second copy showed no message box"
box=$(xdotool search --onlyvisible --pid "$second_pid" | head -1)
[ "$(xdotool getwindowname "$box")" = "ペタリコ for Windows" ] || fail "message box caption"
xdotool windowfocus --sync "$box" key Return
wait_for 100 gone "$second_pid" || fail "the second copy did not end after its message"
second_pid=""
gone "$first_pid" && fail "the first copy ended"
three_notes || fail "the first copy's notes changed"

kill -TERM "$first_pid"
wait_for 100 gone "$first_pid" || fail "SIGTERM did not end the program"
status=0
wait "$first_pid" || status=$?
first_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"

# Each record on one line, sorted: the notes are written in the order they were last focused.
records() {
    awk 'BEGIN { RS = "\r\n" } NR == 1 { print "count " $0; next }
        left == 0 { left = $0 + 5; record = "" }
        { record = record $0 "|"; if (--left == 0) print record }' "$1" | sort
}
[ "$(records "$work/petariko.dat")" = "$(records "$work/expected.dat")" ] ||
    fail "saved notes differ: $(cat -A "$work/petariko.dat")"
cmp -s "$work/petariko.bak" "$work/start-up.dat" || fail "the backup is not the start-up file"
[ "$(stat -c %a "$work/petariko.dat")" = 640 ] || fail "the data file lost its permissions"

echo "startup e2e: ok"
