#!/usr/bin/env bash
# Two machines through a real Syncthing pair, both offline for a while (each pauses the other):
# A peels "three" off, keeps "five" in the history, types into "one" and makes a note; B peels
# "four" off, keeps "six", types into "two" and makes a note. When the link is back both sides
# agree on four notes: nothing peeled or kept comes back, no old "one" or "two" sits beside the
# typed one, every token typed is there once, and both history files hold both kept notes.
# Skipped (exit code 77) where syncthing cannot start.
# Usage: sync_offline_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/sync_lib.sh
source "$(dirname "$(readlink -f "$0")")/sync_lib.sh"

st_notes_on_sides "$program" "a b" one two three four five six

st_pause
side_peel a "40 300"
side_keep a "40 550"
side_type a "40 50" " a001 a002"
side_new_note a "40 50" "newA a003"
side_peel b "400 300"
side_keep b "400 550"
side_type b "400 50" " b001 b002"
side_new_note b "400 50" "newB b003"
for side in a b; do
    wait_for 100 grep -q "new${side^^}" "$(st_data "$side")" || fail "side $side did not save"
done
st_scan
st_resume

texts() { [ "$(note_texts "$(st_data "$1")")" = "$(printf '%s\n' newA\ a003 newB\ b003 'one a001 a002' 'two b001 b002')" ]; }
history_holds() {
    local kept
    kept=$(tr -d '\r' <"$work/sync-$1/petariko.LOG" 2>/dev/null) || return 1
    grep -qx five <<<"$kept" && grep -qx six <<<"$kept"
}
settled() {
    st_agree 4 a b && texts a && tokens_once "$(st_data a)" a 3 && tokens_once "$(st_data a)" b 3 &&
        history_holds a && history_holds b
}
wait_for 900 st_scanning settled ||
    fail "after the link came back: $(st_files); history a: $(tr -d '\r' <"$work/sync-a/petariko.LOG" | tr '\n' '|'); history b: $(tr -d '\r' <"$work/sync-b/petariko.LOG" | tr '\n' '|')"
echo "offline on both sides: peeled and kept notes stay gone, every token and kept note on both"
