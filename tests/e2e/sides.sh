# shellcheck shell=bash
# Copies of the program, "a", "b" (and "c"), each in a folder of its own (its own lock) and on an X
# server of its own, as on machines of their own. Source it after lib.sh.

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

# side_start SIDE PROGRAM DATA_PATH [HISTORY_PATH]: the program copied into $work/SIDE, its data
# file at DATA_PATH (and its history file at HISTORY_PATH), the menu's shortcuts on, started on
# the side's own display, with a state folder of its own: each side is a machine of its own, with
# its own machine identity. Started again after side_kill, it keeps its settings and state.
side_start() {
    local side=$1 dir="$work/$1"
    mkdir -p "$dir" "$work/run-$side" "$work/state-$side"
    chmod 700 "$work/run-$side"
    cp "$2" "$dir/petariko"
    printf '[Style]\r\nSplash=0\r\n[Menu]\r\nShortCut=1\r\n[DataFile]\r\nPath=%s\r\n' "$3" \
        >"$dir/petariko.INI"
    [ -z "${4:-}" ] || printf '[LogFile]\r\nPath=%s\r\n' "$4" >>"$dir/petariko.INI"
    [ -n "${side_display[$side]:-}" ] || side_xvfb "$side"
    DISPLAY="${side_display[$side]}" XDG_RUNTIME_DIR="$work/run-$side" \
        XDG_STATE_HOME="$work/state-$side" "$dir/petariko" \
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

# side_kill SIDE: SIGKILL, as a crash or a power cut: nothing saved at the end.
side_kill() {
    kill -KILL "${side_pid[$1]}"
    wait_for 100 gone "${side_pid[$1]}" || fail "side $1 did not end on SIGKILL"
    e2e_untrack "${side_pid[$1]}"
}

# side_boxes SIDE: the number of dialog windows (message boxes) the side's program shows.
side_boxes() { side_do "$1" dialog_windows "${side_pid[$1]}" | wc -l; }

# side_typist SIDE "LEFT TOP" PREFIX COUNT: a typist at the note there, a token of four
# characters (" PREFIX001", ...) every half second, who looks at the screen only once. Whatever
# takes the keyboard meanwhile gets the keys, as it would a user's; each token typed while a box
# was shown is written to $work/boxes-SIDE.
side_typist() {
    local side=$1 prefix=$3 count=$4 i token next
    : >"$work/boxes-$side"
    side_type "$side" "$2" ""
    next=$(now_ms)
    for ((i = 1; i <= count; i++)); do
        printf -v token '%s%03d' "$prefix" "$i"
        (($(side_boxes "$side") == 0)) || echo "$token" >>"$work/boxes-$side"
        side_do "$side" xdotool type --delay 40 " $token"
        # Paced by the clock: a token every half second, however long the typing took.
        next=$((next + 500))
        wait_every 0.01 100 reached_ms "$next" || true
    done
}

# tokens_once FILE PREFIX COUNT: whether each token side_typist typed with PREFIX is in the file
# exactly once; else says which are missing or doubled.
tokens_once() {
    local wrong
    wrong=$(
        {
            seq -f "$2%03g" "$3"
            seq -f "$2%03g" "$3"
            grep -o "\b$2[0-9]\{3,\}\b" "$1" || true
        } | sort | uniq -c | awk '$1 != 3 { n++; if (n <= 8) printf "%s×%d ", $2, $1 - 2 }
            END { if (n > 8) printf "... (%d tokens not once)", n }'
    )
    [ -z "$wrong" ] || { echo "$1: $wrong"; return 1; }
}

# The records of data file $1, one a line (fields joined by "|"), sorted: what two files that
# are equal but for the order of their notes share. What follows the last record is left out.
note_records() {
    tr -d '\r' <"$1" | awk 'NR == 1 { notes = $1; next }
        notes == 0 { exit }
        left == 0 { left = $1 + 4; record = $0; next }
        { record = record "|" $0; if (--left == 0) { print record; notes-- } }' | sort
}
# note_count FILE: the count line of data file FILE.
note_count() { head -n 1 "$1" | tr -d '\r'; }

# The notes' first lines in data file $1, sorted, one a line.
note_texts() {
    tr -d '\r' <"$1" | awk 'NR == 1 { next } /^#petariko-versions/ { exit }
        left == 0 { left = $1 + 4; want = 1; next }
        { if (want) print; want = 0; left-- }' | sort
}

# side_key SIDE "LEFT TOP" KEYS...: the keys pressed in the note there, which has the keyboard;
# the pointer is moved off the note first, so a menu the keys open has no item under it.
side_key() {
    local w
    w=$(side_note_at "$1" "$2") || fail "side $1 has no note at $2"
    side_do "$1" xdotool windowfocus --sync "$w"
    side_do "$1" xdotool mousemove --window "$w" 100 40 click 1 mousemove 1020 760
    wait_for 50 side_do "$1" has_focus "$w" || fail "the note at $2 on side $1 has no keyboard"
    side_do "$1" xdotool key --delay 60 "${@:3}"
}

# side_peel SIDE "LEFT TOP": the note there peeled off by its shortcut (捨てる, Ctrl+D).
side_peel() {
    local n
    n=$(side_notes "$1" | wc -l)
    side_key "$1" "$2" ctrl+d
    wait_for 100 side_note_count "$1" $((n - 1)) || fail "side $1 did not peel the note at $2"
}

# The number of menus side $1 shows: its windows named as the program.
side_menus() {
    local n=0 w
    for w in $(side_do "$1" xdotool search --onlyvisible --class petariko 2>/dev/null); do
        [ "$(side_do "$1" xdotool getwindowname "$w")" = petariko ] && n=$((n + 1))
    done
    echo "$n"
}
side_menus_open() { (($(side_menus "$1") >= $2)); }

# side_keep SIDE "LEFT TOP": the note there kept in the history file (はがす > 履歴を残す), by the
# keys of its menu: opened with Shift+F10 with no item selected, はがす the third item, its
# submenu's second item.
side_keep() {
    local n round
    n=$(side_notes "$1" | wc -l)
    side_key "$1" "$2" shift+F10
    wait_for 50 side_menus_open "$1" 1 || fail "side $1: no menu on the note at $2"
    side_do "$1" xdotool key --delay 60 Down Down Down
    for ((round = 0; round < 10; round++)); do
        side_do "$1" xdotool key Right
        wait_for 10 side_menus_open "$1" 2 && break
    done
    side_menus_open "$1" 2 || fail "side $1: no submenu of はがす"
    side_do "$1" xdotool key --delay 60 Down Return
    wait_for 100 side_note_count "$1" $((n - 1)) || fail "side $1 did not keep the note at $2"
}

# side_new_note SIDE "LEFT TOP" TEXT: a new note made from the one there (新しいメモ, Ctrl+N) and
# TEXT typed into it.
side_new_note() {
    local before w new=""
    before=$(side_notes "$1")
    side_key "$1" "$2" ctrl+n
    made() {
        for w in $(side_notes "$1"); do
            grep -qx "$w" <<<"$before" || { new=$w; return 0; }
        done
        return 1
    }
    wait_for 100 made "$1" || fail "side $1 made no new note"
    side_do "$1" xdotool windowfocus --sync "$new"
    side_do "$1" xdotool mousemove --window "$new" 60 30 click 1
    wait_for 50 side_do "$1" has_focus "$new" || fail "the new note on side $1 has no keyboard"
    side_do "$1" xdotool type --delay 40 "$3"
}

# merged_copies FOLDER: how many conflict copies the program put aside there ("<copy>.merged",
# "<copy>.merged-N"), not counting the sync service's temporary files of ones still arriving.
merged_copies() {
    find "$1" -maxdepth 1 -not -name '.*' \( -name '*.merged' -o -name '*.merged-[0-9]*' \) | wc -l
}
