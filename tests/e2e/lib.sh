# shellcheck shell=bash
# What the end-to-end tests share: a private folder ($work), an X server of their own, bounded
# waits and a clean-up that leaves nothing running. Source it from a script that runs under
# `set -euo pipefail`.

work=$(mktemp -d)
e2e_pids=""
e2e_exit_steps=""

# e2e_at_exit FUNCTION: one more step of the clean-up, run once every tracked process has ended.
e2e_at_exit() { e2e_exit_steps="$e2e_exit_steps $1"; }

e2e_cleanup() {
    for pid in $e2e_pids; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    local step
    for step in $e2e_exit_steps; do
        "$step" || true
    done
    # A process ended just now may have had a last file on its way: the folder goes once it
    # stays empty, within a few seconds.
    wait_for 30 rm -rf "$work" || rm -rf "$work"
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

# wait_every STEP COUNT COMMAND...: tries the command up to COUNT times, STEP seconds apart,
# until it succeeds; false if it never did. Its output is dropped; what it sets stays set.
wait_every() {
    local step=$1 count=$2 i
    shift 2
    for ((i = 0; i < count; i++)); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep "$step"
    done
    return 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tenths=$1
    shift
    wait_every 0.1 "$tenths" "$@"
}

# The milliseconds since the epoch, and whether the clock has reached $1 of them.
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
reached_ms() { (($(now_ms) >= $1)); }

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

# The visible windows of process $1 whose window type is $2 (DIALOG, TOOLTIP, ...).
windows_of_type() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_$2" &&
            echo "$w"
    done
    return 0
}

# The message boxes that process $1 shows: its visible dialog windows.
dialog_windows() { windows_of_type "$1" DIALOG; }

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

# Whether a window manager manages the screen.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts a process in a process group of its own and ends the whole group at the exit: a window
# manager under dbus-run-session leaves its bus daemon (and mutter its XWayland) behind otherwise.
e2e_start_group() {
    local log=$1
    shift
    setsid "$@" >"$log" 2>&1 &
    e2e_track "-$!"
}

# Skips the test (exit code 77) when window manager $1 cannot run on this machine.
e2e_skip() {
    echo "SKIP: $*" >&2
    [ -e "$work/wm.log" ] && tail -20 "$work/wm.log" >&2
    exit 77
}

# A display of the test's own (screen size $2, default 1024x768) managed by window manager $1:
# none, openbox, xfwm4, kwin (Debian's kwin-x11) or mutter (headless, its XWayland as the X
# server). Exports DISPLAY (and XAUTHORITY for mutter), sets e2e_wm, and returns once the window
# manager manages the screen; exits with 77 where one cannot start here.
start_display() {
    e2e_wm=$1
    local size=${2:-1024x768} binary
    case $e2e_wm in
    none | openbox) binary=$e2e_wm ;;
    xfwm4) binary=xfwm4 ;;
    kwin) binary=kwin_x11 ;;
    mutter) binary=mutter ;;
    *) fail "unknown window manager '$e2e_wm'" ;;
    esac
    [ "$e2e_wm" = none ] || command -v "$binary" >/dev/null ||
        e2e_skip "$binary is not installed (scripts/packages-test.txt)"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
    if [ "$e2e_wm" = mutter ]; then
        start_mutter "$size"
    else
        start_xvfb "${size}x24"
    fi
    case $e2e_wm in
    none) return 0 ;;
    openbox) e2e_start_group "$work/wm.log" openbox --sm-disable ;;
    xfwm4) e2e_start_group "$work/wm.log" dbus-run-session -- xfwm4 --sm-client-disable ;;
    kwin) e2e_start_group "$work/wm.log" dbus-run-session -- kwin_x11 --replace ;;
    esac
    wait_for 300 wm_running || e2e_skip "$e2e_wm does not manage the screen"
}

# mutter as a headless Wayland compositor; its XWayland is the test's X server, named in its log.
start_mutter() {
    export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run"
    unset WAYLAND_DISPLAY XDG_SESSION_TYPE DISPLAY
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    e2e_start_group "$work/wm.log" dbus-run-session -- mutter --headless --wayland \
        --virtual-monitor "$1" --wayland-display e2e-wayland
    mutter_display() { grep -o 'Using public X11 display :[0-9]*' "$work/wm.log"; }
    wait_for 300 mutter_display || e2e_skip "mutter did not start XWayland"
    DISPLAY=$(mutter_display | grep -o ':[0-9]*$')
    XAUTHORITY=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -1)
    export DISPLAY XAUTHORITY
    wait_for 300 xwininfo -root || e2e_skip "mutter's XWayland does not answer on $DISPLAY"
}

# Writes the data file from (text, "left top width height", flags) triples: flags 1 stuck,
# 4 topmost.
write_notes() {
    local n=$(($# / 3)) text place stuck l t w h
    {
        printf '%s\r\n' "$n"
        while [ $# -ge 3 ]; do
            text=$1 place=$2 stuck=$3
            shift 3
            read -r l t w h <<<"$place"
            printf '1\r\n%s\r\n%4d%4d%4d%4d\r\n 8454143       0 10\r\nSystem\r\n%8d\r\n' \
                "$text" "$l" "$t" "$w" "$h" "$stuck"
        done
    } >"$work/petariko.dat"
}

count_notes() { [ "$(note_windows | wc -l)" -eq "$1" ]; }

# Copies the program ($program, set by the script) beside its files in $work, starts it (pid in
# $pid) and waits for $1 notes.
start_program() {
    # shellcheck disable=SC2154
    cp "$program" "$work/petariko"
    "$work/petariko" >"$work/program.log" 2>&1 &
    pid=$!
    e2e_track "$pid"
    wait_for 300 count_notes "$1" || fail "the $1 notes did not appear: $(note_windows | wc -l)"
}

# Writes the settings file from $1 (with printf's escapes: '[Style]\r\nSplash=0\r\n') and the data
# file from the (text, place, flags) triples after it, as write_notes does, then starts the
# program and waits for those notes.
start_with_notes() {
    printf '%b' "$1" >"$work/petariko.INI"
    shift
    write_notes "$@"
    start_program $(($# / 3))
}

# Ends the program by SIGTERM, which saves every note.
stop_program() {
    kill -TERM "$pid"
    wait_for 100 gone "$pid" || fail "SIGTERM did not end the program"
    e2e_untrack "$pid"
}

# The managed windows from bottom to top (decimal ids): the window manager's stacking list, or
# with none the root's mapped children.
stacking_order() {
    local id
    if [ "$e2e_wm" = none ]; then
        # xwininfo lists the top first.
        for id in $(xwininfo -root -children | awk '/^     0x/ {print $1}' | tac); do
            xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && printf '%d\n' "$id"
        done
    else
        for id in $(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*'); do
            printf '%d\n' "$id"
        done
    fi
}

# Whether window $1 is stacked below window $2.
stacked_below() {
    local order
    order=$(stacking_order)
    local a b
    a=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
    b=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" -lt "$b" ]
}

# Whether window $1 is shown: mapped and not hidden by the window manager.
shown() {
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable &&
        ! xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN
}

# Activates window $1 as a user's click would; with no window manager it takes the keyboard and
# goes on top.
activate() {
    if [ "$e2e_wm" = none ]; then
        xdotool windowraise "$1" windowfocus "$1"
    else
        xdotool windowactivate "$1"
    fi
}
