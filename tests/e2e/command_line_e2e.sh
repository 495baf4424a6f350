#!/usr/bin/env bash
# The running program answers the command line: --new (with a text, the standard input's, or
# none; starting the program when none runs), --show-all, --list and --list-window, through its
# socket where no session bus exists, then on a session bus of its own (dbus-run-session). Bad
# texts are refused and make no note; a plain second start is still refused.
# Usage: command_line_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

start_xvfb 1024x768x24
cp "$program" "$work/petariko"
p="$work/petariko"

listed() { "$p" --list 2>>"$work/list.log"; }
lists() { [ "$(listed)" = "$1" ]; }
note_count() { [ "$(note_windows | wc -l)" -eq "$1" ]; }

if [ -z "${E2E_ON_BUS:-}" ]; then
    unset DBUS_SESSION_BUS_ADDRESS

    # Nothing runs: --list says so, --new starts the program and makes the note.
    if "$p" --list >"$work/none.out" 2>"$work/none.err"; then
        fail "--list succeeded with no copy running"
    fi
    grep -q 'not running' "$work/none.err" || fail "--list without a copy: $(cat "$work/none.err")"
    "$p" --new 'first note' >"$work/program.log" 2>&1 &
    pid=$!
    e2e_track "$pid"
    wait_for 200 lists "$(printf '%s\n' 'first note' '(メモ内容はありません)')" ||
        fail "the started program did not make the note: $(listed)"
    socket=$(ls "$XDG_RUNTIME_DIR"/petariko-*.sock)
    [ "$(stat -c '%a %U' "$socket")" = "600 $(id -un)" ] || fail "socket: $(stat -c '%a %U' "$socket")"

    # Beside a note: 10 px right of and below it.
    places() { for w in $(note_windows); do window_geometry "$w" | cut -d' ' -f1-2; done | sort; }
    before=$(places)
    "$p" --new 'ｶﾞｷﾞ second' || fail "--new with a text"
    wait_for 100 note_count 3 || fail "no third note"
    made=$(comm -13 <(echo "$before") <(places))
    read -r x y <<<"$made"
    grep -qx "$((x - 10)) $((y - 10))" <<<"$before" || fail "the new note at $made is beside no note"
    [ "$(listed | head -1)" = 'ｶﾞｷﾞ second' ] || fail "the newest note is not listed first: $(listed)"
    printf 'from\nstdin\n' | "$p" --new - || fail "--new -"
    wait_for 100 note_count 4 || fail "no note from the standard input"
    [ "$(listed | head -1)" = 'from' ] || fail "the standard input's note: $(listed)"
    "$p" --new '' || fail "--new with an empty text"
    wait_for 100 note_count 5 || fail "no empty note"

    # Refused before anything is made, with a message.
    for bad in nul utf8 large; do
        case $bad in
            nul) printf 'a\0b' >"$work/bad" ;;
            utf8) printf 'caf\xe9' >"$work/bad" ;;
            large) head -c 268435457 /dev/zero | tr '\0' a >"$work/bad" ;;
        esac
        if "$p" --new - <"$work/bad" 2>"$work/bad.err"; then
            fail "a $bad text was taken"
        fi
        [ -s "$work/bad.err" ] || fail "a $bad text was refused without a message"
    done
    rm -f "$work/bad"
    note_count 5 || fail "a refused text made a note"
    if "$p" --list extra 2>"$work/extra.err"; then
        fail "--list took a stray word"
    fi

    "$p" --show-all || fail "--show-all"
    "$p" --list-window || fail "--list-window"
    list_shown() { xdotool search --onlyvisible --name '^メモの一覧$' >/dev/null; }
    wait_for 100 list_shown || fail "--list-window showed no list"

    # A plain second start is refused as ever.
    "$p" >"$work/second.log" 2>&1 &
    second=$!
    e2e_track "$second"
    wait_for 100 grep -q 'ペタリコは２つ以上起動できません' "$work/second.log" ||
        fail "the second start was not refused"
    box_shown() { [ -n "$(dialog_windows "$second")" ]; }
    wait_for 100 box_shown || fail "the second start showed no box"
    answer_box "$(dialog_windows "$second" | head -1)" || fail "the box did not close"
    wait_for 100 gone "$second" || fail "the second start did not end"
    e2e_untrack "$second"

    kill -TERM "$pid"
    wait_for 100 gone "$pid" || fail "the program did not end"
    e2e_untrack "$pid"
    grep -q 'ｶﾞｷﾞ second' "$work/petariko.dat" || fail "the notes made were not saved"
    echo "command line through the socket: notes made, listed, shown, bad texts refused"

    command -v dbus-run-session >/dev/null || { echo "no dbus-run-session"; exit 77; }
    E2E_ON_BUS=1 dbus-run-session -- bash "$0" "$program" || fail "on the session bus"
    exit 0
fi

# On a session bus: the program owns its name, and the command line reaches it there even with
# the socket gone.
"$p" >"$work/program.log" 2>&1 &
pid=$!
e2e_track "$pid"
owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:io.github.petariko | grep -q 'boolean true'
}
wait_for 200 owned || fail "the program did not take its name on the bus"
wait_for 200 note_count 1 || fail "the program showed no note"
rm -f "$XDG_RUNTIME_DIR"/petariko-*.sock
"$p" --new 'over the bus' || fail "--new on the bus"
wait_for 100 note_count 2 || fail "no note made over the bus"
lists "$(printf '%s\n' 'over the bus' '(メモ内容はありません)')" || fail "--list on the bus: $(listed)"
dbus-send --session --print-reply --dest=io.github.petariko /io/github/petariko \
    io.github.petariko.Notes.List >"$work/reply.txt" || fail "List over dbus-send"
grep -q '"over the bus"' "$work/reply.txt" || fail "List's answer: $(cat "$work/reply.txt")"
dbus-send --session --print-reply --dest=io.github.petariko /io/github/petariko \
    io.github.petariko.Notes.Show int32:1 >/dev/null || fail "Show over dbus-send"
dbus-send --session --print-reply --dest=io.github.petariko /io/github/petariko \
    io.github.petariko.Notes.New string:'from dbus-send' >/dev/null || fail "New over dbus-send"
wait_for 100 note_count 3 || fail "New over dbus-send made no note"
[ "$(listed | head -1)" = 'from dbus-send' ] || fail "the note of New: $(listed)"
"$p" --show-all || fail "--show-all on the bus"
kill -TERM "$pid"
wait_for 100 gone "$pid" || fail "the program did not end"
e2e_untrack "$pid"
echo "command line on the session bus: notes made and listed"
