#!/usr/bin/env bash
# Two machines through a real Syncthing pair, each with an offline edit (A types into "one", B
# into "two"); when the link is back Syncthing leaves a conflict copy, and the program on the
# side where it appears is killed (SIGKILL) as it takes the copy in: once the copy has left its
# name, or 200 ms after it came.
# Started again, it loses nothing: both sides end with both edits. Skipped (exit code 77) where
# syncthing cannot start.
# Usage: sync_crash_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/sync_lib.sh
source "$(dirname "$(readlink -f "$0")")/sync_lib.sh"

st_notes_on_sides "$program" "a b" one two three four

st_pause
side_type a "40 50" " a001"
side_type b "400 50" " b001"
wait_for 100 grep -q 'one a001' "$(st_data a)" || fail "side a did not save its typing"
wait_for 100 grep -q 'two b001' "$(st_data b)" || fail "side b did not save its typing"
st_scan
st_resume

# The side whose folder first holds a conflict copy, looked for every 10 ms for at most a minute
# (finer than wait_for: the kill below must come within 200 ms of it).
copy_side="" copy=""
conflict_copy_seen() {
    local side
    for side in a b; do
        copy=$(compgen -G "$work/sync-$side/*sync-conflict*" | head -n 1) && copy_side=$side &&
            return 0
    done
    return 1
}
wait_every 0.01 6000 st_scanning_every 500 conflict_copy_seen ||
    fail "no conflict copy appeared in a minute: $(ls "$work"/sync-*)"
seen=$(now_ms)
# Killed as soon as the program has taken the copy away from its name, or 200 ms after it came.
taken_or_due() { [ ! -e "$copy" ] || reached_ms $((seen + 200)); }
wait_every 0.01 100 taken_or_due || true
killed=$(now_ms)
side_kill "$copy_side"
echo "killed side $copy_side $((killed - seen)) ms after its conflict copy appeared: $(cd "$work/sync-$copy_side" && ls | tr '\n' ' ')"

side_start "$copy_side" "$program" "$(st_data "$copy_side")" "$work/sync-$copy_side/petariko.LOG"
both_edits() {
    st_agree 4 a b &&
        [ "$(note_texts "$(st_data a)")" = "$(printf '%s\n' four 'one a001' three 'two b001')" ]
}
wait_for 900 st_scanning both_edits || fail "after the restart: $(st_files)"
echo "killed as the conflict copy appeared: nothing lost"
