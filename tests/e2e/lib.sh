# shellcheck shell=bash
# What the end-to-end tests share: a private folder ($work), an X server of their own, bounded
# waits and a clean-up that leaves nothing running. Source it from a script that runs under
# `set -euo pipefail`.

work=$(mktemp -d)
e2e_pids=""

e2e_cleanup() {
    for pid in $e2e_pids; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap e2e_cleanup EXIT

# Ends the process at the exit of the script, whatever happened.
e2e_track() { e2e_pids="$1 $e2e_pids"; }

# Forgets a process that has ended, so that the clean-up cannot hit another one given its number.
e2e_untrack() {
    local kept="" pid
    for pid in $e2e_pids; do
        [ "$pid" = "$1" ] || kept="$kept $pid"
    done
    e2e_pids=$kept
}

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -e "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tenths=$1 i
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

# Starts Xvfb (screen size $1, default 1024x768x24) on a display number the server picks itself
# and exports DISPLAY; works as root and with no window manager. Qt runs on its X11 back end.
# -noreset: without it the server resets whenever its last client leaves, and a program that is
# connecting at that moment is turned away ("could not connect to display").
start_xvfb() {
    export LC_ALL=C.UTF-8
    unset WAYLAND_DISPLAY XDG_SESSION_TYPE
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$work/run"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    e2e_track $!
    wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
    DISPLAY=":$(tr -dc '0-9' <"$work/display")"
    export DISPLAY
    wait_for 100 xwininfo -root || fail "Xvfb does not answer on $DISPLAY"
}

# The visible note windows, by their caption with its trailing blank.
note_windows() { xdotool search --onlyvisible --name '^ペタリコ for Windows $' 2>/dev/null || true; }

# "left top width height" of a window, as the X server has it.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Whether a window is override-redirect, as menus and the drag outline are.
override_redirect() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }

# The number of override-redirect windows (menus, the drag outline) that process $1 shows.
popups() {
    local w n=0
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        override_redirect "$w" && n=$((n + 1))
    done
    echo "$n"
}
no_popups() { [ "$(popups "$1")" -eq 0 ]; }

# Whether process $1 shows a menu whose top-left corner is at the mouse pointer, as a menu opened
# by a click does.
menu_at_pointer() {
    local w x y X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    x=$X y=$Y
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        override_redirect "$w" || continue
        [ "$(window_geometry "$w" | cut -d' ' -f1-2)" = "$x $y" ] && return 0
    done
    return 1
}

# Opens the menu of window $2 of process $1 by a right click at ($3, $4) and waits until it shows.
open_menu() {
    xdotool mousemove --window "$2" "$3" "$4" click 3
    wait_for 100 menu_at_pointer "$1" || fail "the menu of window $2 did not open"
}

# Whether window $1 has the keyboard.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# The message boxes that process $1 shows: its visible dialog windows.
dialog_windows() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG &&
            echo "$w"
    done
    return 0
}

# Answers message box $1 with Return, pressed again until the box has gone: a box drops the keys
# that reach it in its first moments on the screen.
answer_box() {
    local i
    for ((i = 0; i < 100; i++)); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        xdotool windowfocus --sync "$1" key Return 2>/dev/null || true
        sleep 0.1
    done
    return 1
}

# The visible note whose top-left corner is at "$1" ("left top"); a window made anew (the
# topmost switch) is found again by its place.
note_at() {
    local w
    for w in $(note_windows); do
        [ "$(window_geometry "$w" | cut -d' ' -f1-2)" = "$1" ] && { echo "$w"; return 0; }
    done
    return 1
}

# Starts openbox, a real window manager, with a home folder of the test's own, and waits until
# it manages the screen.
start_openbox() {
    command -v openbox >/dev/null || fail "openbox is not installed (scripts/packages-test.txt)"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
    mkdir -p "$XDG_CONFIG_HOME"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    e2e_track $!
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    wait_for 100 wm_running || fail "openbox did not start"
}
