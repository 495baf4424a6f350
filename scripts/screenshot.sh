#!/usr/bin/env bash
# Makes the README's screenshot (docs/screenshot.png) from the built program under Xvfb with
# openbox: a stuck note with a picture, a note being edited, and a note's menu open, on a plain
# desktop. Run it after a change to how notes look, so the picture stays true.
#   scripts/screenshot.sh [program, default build/petariko] [output, default docs/screenshot.png]
# Needs the test packages (Xvfb, openbox, xdotool, ImageMagick: scripts/packages-test.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(readlink -f "${1:-build/petariko}")
out=${2:-docs/screenshot.png}
[[ -x $program ]] || {
    echo "no program at $program (bash scripts/run.sh builds it)" >&2
    exit 1
}
work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "screenshot: timed out waiting for: $*" >&2
    return 1
}

Xvfb -displayfd 3 -screen 0 880x520x24 -br -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_for 100 test -s "$work/display"
export DISPLAY=:$(cat "$work/display")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
openbox >/dev/null 2>&1 &
pids+=($!)

# A copy beside its own files keeps them there: the settings, the notes and the picture.
mkdir -p "$work/app" "$work/home"
cp "$program" "$work/app/petariko"
convert rose: -resize 110x78 "$work/app/rose.bmp"
printf '[Style]\r\nSplash=0\r\n' >"$work/app/petariko.INI"
{
    printf '%s\r\n' 3
    printf '%s\r\n' 2 '買い物' '牛乳、卵、パン' '  40  40 240 150' '12632319       0 12' 'IPAGothic'
    printf '       1%s\r\n' "$work/app/rose.bmp"
    printf '%s\r\n' 3 '会議 15:00' '資料を印刷する' '— 第二会議室' ' 330 120 230 110' \
        ' 8454143       0 12' 'IPAGothic'
    printf '       0\r\n'
    printf '%s\r\n' 1 '右クリックでメニュー' ' 600  40 220  70' '12648384       0 11' 'IPAGothic'
    printf '       0\r\n'
} >"$work/app/petariko.dat"

HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/home LANG=C.UTF-8 \
    "$work/app/petariko" >"$work/program.log" 2>&1 &
pids+=($!)
notes() { xdotool search --onlyvisible --name '^ペタリコ for Windows $' 2>/dev/null | wc -l; }
three_notes() { [[ $(notes) -eq 3 ]]; }
wait_for 300 three_notes
# The caret in the meeting note, after its last word.
xdotool mousemove 500 200 click 1
sleep 0.5
xdotool key --clearmodifiers ctrl+End
# The stuck note's menu.
windows() { xdotool search --onlyvisible --class petariko 2>/dev/null | wc -l; }
before=$(windows)
more_windows() { [[ $(windows) -gt $before ]]; }
xdotool mousemove 200 120 click 3
wait_for 50 more_windows
sleep 0.5
mkdir -p "$(dirname "$out")"
# The desktop (Xvfb's black root, all of it one region from the corner) in a calmer colour.
import -window root "$work/shot.png"
convert "$work/shot.png" -fill '#4d6f8f' -draw 'color 0,0 floodfill' "$out"
echo "The screenshot: $out"
