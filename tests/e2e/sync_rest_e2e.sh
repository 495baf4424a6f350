#!/usr/bin/env bash
# Two machines through a real Syncthing pair: a key typed on one reaches the other's data file
# (its latency printed, median of 5 each way), and then, at rest for a minute, neither program
# nor service writes anything in the shared folder. Skipped (exit code 77) where syncthing cannot
# start.
# Usage: sync_rest_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/sync_lib.sh
source "$(dirname "$(readlink -f "$0")")/sync_lib.sh"

st_notes_on_sides "$program" "a b" one two three four

a_to_b=$(st_latency a "40 50" b a 5) || fail "side a's typing did not reach side b"
b_to_a=$(st_latency b "400 50" a b 5) || fail "side b's typing did not reach side a"
echo "key to the other side's file, ms: a to b $(tr '\n' ' ' <<<"$a_to_b"), b to a $(tr '\n' ' ' <<<"$b_to_a")"
echo "median key to the other side's file: $(median <<<"$a_to_b"$'\n'"$b_to_a") ms"
wait_for 600 st_scanning st_agree 4 a b || fail "the sides do not agree: $(st_files)"

# At rest: no file in either folder made, changed or replaced for a minute.
folders() {
    find "$work/sync-a" "$work/sync-b" -path '*/.stfolder' -prune -o -type f \
        -printf '%p %i %s %T@\n' | sort
}
rested=$(folders)
changed() { [ "$(folders)" != "$rested" ]; }
if wait_for 600 changed; then
    fail "written at rest: $(diff <(echo "$rested") <(folders) | tr '\n' '|')"
fi
wait_for 10 st_agree 4 a b || fail "the sides do not agree: $(st_files)"
echo "at rest for a minute: nothing written"
