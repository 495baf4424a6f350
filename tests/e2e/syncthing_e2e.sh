#!/usr/bin/env bash
# Notes kept in step through a real file-sync service: two Syncthing instances on this machine
# share one folder, and a copy of the built program on each side (its own folder and X server)
# keeps its data file in its side's folder. Typing on both sides ends in both files; a conflict
# made on purpose (both sides type into one note while the link is cut) ends with both versions
# as notes on both sides. Skipped (exit code 77) where syncthing cannot start.
# Usage: syncthing_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/sync_lib.sh
source "$(dirname "$(readlink -f "$0")")/sync_lib.sh"

mkdir -p "$work/sync-a" "$work/sync-b"
st_start_pair "$work/sync-a" "$work/sync-b"

printf '%s\r\n' 2 \
    1 'one' '  40  50 220  90' ' 8454143       0 10' 'System' '       0' \
    1 'two' ' 400  50 220  90' ' 8454143       0 10' 'System' '       0' \
    >"$work/sync-a/notes.dat"
wait_for 600 st_scanning cmp -s "$work/sync-a/notes.dat" "$work/sync-b/notes.dat" ||
    fail "the data file did not reach side b"

side_start a "$program" "$work/sync-a/notes.dat"
side_start b "$program" "$work/sync-b/notes.dat"
wait_for 200 side_note_count a 2 || fail "side a did not show the two notes"
wait_for 200 side_note_count b 2 || fail "side b did not show the two notes"

# Typing on both sides, one after the other as the changes travel.
side_type a "40 50" " alpha"
holds() { grep -q "$2" "$work/sync-$1/notes.dat"; }
wait_for 600 st_scanning holds b 'one alpha' || fail "side a's typing did not reach side b's file"
side_type b "400 50" " beta"
wait_for 600 st_scanning holds a 'two beta' || fail "side b's typing did not reach side a's file"
both() { [ "$(note_texts "$work/sync-$1/notes.dat")" = "$(printf '%s\n' "${@:2}")" ]; }
wait_for 600 st_scanning both a 'one alpha' 'two beta' || fail "side a: $(note_texts "$work/sync-a/notes.dat")"
wait_for 600 st_scanning both b 'one alpha' 'two beta' || fail "side b: $(note_texts "$work/sync-b/notes.dat")"

# A conflict on purpose: the link is cut, both sides type into note "one", the link comes back.
st_pause
side_type a "40 50" " from A"
side_type b "40 50" " from B"
wait_for 100 holds a 'one alpha from A' || fail "side a did not save its typing"
wait_for 100 holds b 'one alpha from B' || fail "side b did not save its typing"
st_scan
st_resume
# Whichever side finds the conflict copy merges it and says so in a notice, never a box.
merged_on() {
    for side in a b; do
        [ -z "$(side_do "$side" dialog_windows "${side_pid[$side]}")" ] ||
            fail "side $side showed a box for the conflict"
    done
    both "$1" 'one alpha from A' 'one alpha from B' 'two beta'
}
for side in a b; do
    wait_for 900 st_scanning merged_on "$side" ||
        fail "side $side after the conflict: $(note_texts "$work/sync-$side/notes.dat" | tr '\n' '|')"
    wait_for 100 side_note_count "$side" 3 || fail "side $side shows $(side_notes "$side" | wc -l) notes"
done
echo "kept in step through syncthing; the conflict kept both versions"
