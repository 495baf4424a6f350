#!/usr/bin/env bash
# The tray icon in a real panel (tint2, under each window manager): it is embedded, its menu opens,
# 新しいメモ makes a note, すべてのメモを前面に and a left click bring every note in front of a
# window that covered them, and the setting takes the icon away.
# Window managers: openbox xfwm4
# Usage: tray_e2e.sh path/to/petariko [window manager]
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

for tool in tint2 xmessage; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/packages-test.txt)"
done
start_display "${2:-openbox}"

cat >"$work/tint2rc" <<'EOF'
panel_items = S
panel_size = 100% 30
panel_position = bottom center horizontal
systray_padding = 2 2 4
systray_icon_size = 24
EOF
tint2 -c "$work/tint2rc" >"$work/tint2.log" 2>&1 &
e2e_track $!
tray_owned() { xdotool search --class tint2 >/dev/null; }
wait_for 100 tray_owned || fail "tint2 did not start"

start_with_notes '[Style]\r\nSplash=0\r\n' 'one' '40 50 220 90' 0

# The icon: a window of the program that the panel has taken in as its child.
tray_icon() {
    local w parent
    for w in $(xdotool search --class petariko 2>/dev/null); do
        parent=$(xwininfo -tree -id "$w" 2>/dev/null | awk '/Parent window id/ {print $4}')
        [ -n "$parent" ] && [ "$parent" != "$(xwininfo -root | awk '/Window id/ {print $4}')" ] &&
            [ "$(window_geometry "$w" | cut -d' ' -f3)" -le 64 ] && { echo "$w"; return 0; }
    done
    return 1
}
wait_for 100 tray_icon || fail "the tray icon was not embedded in the panel"
icon=$(tray_icon)
# The panel lays its icons out after taking one in: the click goes where the icon has stayed.
settled_geometry() {
    local first
    first=$(window_geometry "$icon") && sleep 0.2 && [ "$(window_geometry "$icon")" = "$first" ]
}
wait_for 50 settled_geometry || fail "the tray icon did not stay in one place"
read -r ix iy iw ih <<<"$(window_geometry "$icon")"
cx=$((ix + iw / 2)) cy=$((iy + ih / 2))

menu_windows() { xdotool search --onlyvisible --class petariko 2>/dev/null | wc -l; }
# Opens the icon's menu and picks the item $1 places down.
tray_pick() {
    local before
    before=$(menu_windows)
    xdotool mousemove "$cx" "$cy" click 3
    menu_open() { [ "$(menu_windows)" -gt "$before" ]; }
    wait_for 100 menu_open || fail "the tray menu did not open"
    local keys=()
    for ((k = 0; k < $1; k++)); do keys+=(Down); done
    xdotool key --delay 60 "${keys[@]}" Return
}

tray_pick 1
wait_for 50 count_notes 2 || fail "新しいメモ in the tray menu made no note"

# A window over the notes, then the menu item and the left click each bring them in front.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
cover() {
    xmessage -geometry 1000x700+0+0 cover >/dev/null 2>&1 &
    e2e_track $!
    cover_pid=$!
    covered() { [ "$(stacking | awk '{print $NF}')" = "$(xdotool search --onlyvisible --name '^xmessage$' | tail -1 | xargs printf '0x%x')" ]; }
    wait_for 100 covered || fail "the covering window did not come on top"
}
notes_on_top() {
    local top
    top=$(stacking | awk '{print $NF, $(NF-1)}')
    for w in $(note_windows); do
        [[ " $top " == *" $(printf '0x%x' "$w") "* ]] || return 1
    done
}
cover
tray_pick 2
wait_for 50 notes_on_top || fail "すべてのメモを前面に left a note under another window: $(stacking)"
kill "$cover_pid" && e2e_untrack "$cover_pid"

cover
xdotool mousemove "$cx" "$cy" click 1
wait_for 50 notes_on_top || fail "a left click on the tray icon left a note under another window"
kill "$cover_pid" && e2e_untrack "$cover_pid"

stop_program

# Switched off in the settings, no icon comes.
printf '[Style]\r\nSplash=0\r\nTrayIcon=0\r\n' >"$work/petariko.INI"
"$work/petariko" >"$work/program.log" 2>&1 &
pid=$!
e2e_track "$pid"
wait_for 200 count_notes 2 || fail "the notes did not come back"
! wait_for 20 tray_icon || fail "with TrayIcon=0 the program still put an icon in the tray"
stop_program
echo "tray e2e: ok"
