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

# Starts Xvfb (screen size $1, default 1024x768x24) on a display number the server picks itself
# and exports DISPLAY; works as root and with no window manager. Qt runs on its X11 back end.
start_xvfb() {
    export LC_ALL=C.UTF-8
    unset WAYLAND_DISPLAY XDG_SESSION_TYPE
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$work/run"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp \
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
