# shellcheck shell=bash
# Two copies of the program, "a" and "b", each in a folder of its own (its own lock) and on an X
# server of its own, as on two machines. Source it after lib.sh.

declare -A side_display side_pid

# side_xvfb SIDE: an Xvfb for that side (never reset, as start_xvfb's); its display is in
# side_display[SIDE].
side_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$work/display-$1" >"$work/xvfb-$1.log" 2>&1 &
    e2e_track $!
    wait_for 100 test -s "$work/display-$1" || fail "Xvfb of side $1 did not start"
    side_display[$1]=":$(tr -dc '0-9' <"$work/display-$1")"
    wait_for 100 env DISPLAY="${side_display[$1]}" xwininfo -root ||
        fail "Xvfb of side $1 does not answer"
}

# side_start SIDE PROGRAM DATA_PATH: the program copied into $work/SIDE, its data file at
# DATA_PATH, started on the side's own display.
side_start() {
    local side=$1 dir="$work/$1"
    mkdir -p "$dir" "$work/run-$side"
    chmod 700 "$work/run-$side"
    cp "$2" "$dir/petariko"
    printf '[Style]\r\nSplash=0\r\n[DataFile]\r\nPath=%s\r\n' "$3" >"$dir/petariko.INI"
    [ -n "${side_display[$side]:-}" ] || side_xvfb "$side"
    DISPLAY="${side_display[$side]}" XDG_RUNTIME_DIR="$work/run-$side" "$dir/petariko" \
        >"$work/petariko-$side.log" 2>&1 &
    side_pid[$side]=$!
    e2e_track "${side_pid[$side]}"
}

# side_do SIDE COMMAND...: the command on that side's display.
side_do() {
    local side=$1
    shift
    DISPLAY="${side_display[$side]}" "$@"
}

side_notes() { side_do "$1" xdotool search --onlyvisible --name '^ペタリコ for Windows $' 2>/dev/null || true; }
side_note_count() { [ "$(side_notes "$1" | wc -l)" -eq "$2" ]; }

# side_note_at SIDE "LEFT TOP": the note window there.
side_note_at() {
    local w
    for w in $(side_notes "$1"); do
        [ "$(side_do "$1" window_geometry "$w" | cut -d' ' -f1-2)" = "$2" ] && { echo "$w"; return 0; }
    done
    return 1
}

# side_type SIDE "LEFT TOP" TEXT: types at the end of the text of the note there.
side_type() {
    local w
    w=$(side_note_at "$1" "$2") || fail "side $1 has no note at $2"
    side_do "$1" xdotool windowfocus --sync "$w"
    side_do "$1" xdotool mousemove --window "$w" 100 40 click 1
    wait_for 50 side_do "$1" has_focus "$w" || fail "the note at $2 on side $1 has no keyboard"
    side_do "$1" xdotool key --delay 30 ctrl+End
    side_do "$1" xdotool type --delay 40 "$3"
}

# side_stop SIDE: SIGTERM, which saves every note, and the copy gone.
side_stop() {
    kill -TERM "${side_pid[$1]}"
    wait_for 100 gone "${side_pid[$1]}" || fail "side $1 did not end on SIGTERM"
    e2e_untrack "${side_pid[$1]}"
}

# The notes' first lines in data file $1, sorted, one a line.
note_texts() {
    tr -d '\r' <"$1" | awk 'NR == 1 { next } /^#petariko-versions/ { exit }
        left == 0 { left = $1 + 4; want = 1; next }
        { if (want) print; want = 0; left-- }' | sort
}
