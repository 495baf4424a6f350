#!/usr/bin/env bash
# What a screen reader sees, through the AT-SPI tree on a session bus of the test's own: each
# note is named by its first line (an empty one by "(メモ内容はありません)") and follows the
# typing; every control of the settings and history dialogs carries a name. Notes shown before the
# accessibility bus starts are named once it has.
# Usage: accessible_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

launcher=/usr/libexec/at-spi-bus-launcher
if [ ! -x "$launcher" ] || ! command -v dbus-launch >/dev/null ||
    ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "skipped: at-spi2-core, dbus-x11 or python3-pyatspi is missing" >&2
    exit 77
fi
start_xvfb 1024x768x24
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"

eval "$(dbus-launch --sh-syntax)"
e2e_track "$DBUS_SESSION_BUS_PID"
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
launcher_pid=$!
e2e_track "$launcher_pid"
# The launcher ends the accessibility bus it started only when asked to end: the clean-up's
# SIGKILL would leave that bus running for ever.
ended() { ! kill -0 "$1" 2>/dev/null || grep -q '^[^)]*) Z' "/proc/$1/stat" 2>/dev/null; }
end_accessibility_bus() {
    kill -TERM "$launcher_pid" 2>/dev/null && wait_for 50 ended "$launcher_pid" || true
    e2e_cleanup
}
trap end_accessibility_bus EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
names() { /usr/bin/python3 "$here/accessible_names.py" "$@"; }

printf '[Style]\r\nSplash=0\r\n' >"$work/petariko.INI"
write_notes() {
    printf '%s\r\n' 2 \
        2 '' 'hello line' '  40  50 220  90' ' 8454143       0 10' 'System' '       1' \
        0 ' 300 120 180 100' ' 8454143       0 10' 'System' '       0' \
        >"$work/petariko.dat"
}
write_notes

start_program 2

names notes 'hello line' '(メモ内容はありません)' || fail "the notes are not named by their text"

# Typing into the empty note names it.
empty=$(note_at "300 120") || fail "no note at 300,120"
xdotool mousemove --window "$empty" 90 50 click 1
xdotool windowfocus --sync "$empty" type --delay 30 'typed words'
names notes 'hello line' 'typed words' || fail "a note's name does not follow its text"
names editor 'typed words' || fail "the edited note's editor is not a text to a screen reader"

# Opens the menu of the note at 40,50 and walks to an item with the keys given.
shown_windows() { xdotool search --onlyvisible --class petariko 2>/dev/null | wc -l; }
more_windows() { [ "$(shown_windows)" -gt "$1" ]; }
menu_pick() {
    local before
    before=$(shown_windows)
    xdotool mousemove 100 80 click 3
    wait_for 50 more_windows "$before" || fail "the note's menu did not open"
    xdotool key --delay 80 "$@"
}
dialog_closed() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

menu_pick Up Up Up Up Return  # 環境設定...
names dialog 'ペタリコ for Windows 環境設定' || fail "the settings dialog has controls without a name"
xdotool key Escape
wait_for 50 dialog_closed 'ペタリコ for Windows 環境設定' || fail "Escape did not close the settings dialog"

menu_pick Down Right Down Down Return  # 新しいメモ > 履歴から...
names dialog 'ペタリコ for Windows 履歴選択' || fail "the history dialog has controls without a name"
xdotool key Escape

kill -TERM "$pid"
wait_for 100 gone "$pid" || fail "SIGTERM did not end the program"
e2e_untrack "$pid"

# A screen reader that comes after the notes: they are named once its bus is there.
kill -TERM "$launcher_pid" 2>/dev/null && wait_for 50 ended "$launcher_pid" ||
    fail "the accessibility bus did not end"
write_notes
"$work/petariko" >"$work/program.log" 2>&1 &
pid=$!
e2e_track "$pid"
wait_for 200 count_notes 2 || fail "the two notes did not appear without a screen reader"
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
launcher_pid=$!
e2e_track "$launcher_pid"
names notes 'hello line' '(メモ内容はありません)' ||
    fail "the notes are not named for a screen reader that came after them"

kill -TERM "$pid"
wait_for 100 gone "$pid" || fail "SIGTERM did not end the program"
e2e_untrack "$pid"
echo "accessible e2e: ok"
