#!/usr/bin/env bash
# Three machines through a real Syncthing trio. In turn, A types into "one", B into "two", C into
# "three", each waiting until the others hold it: all three agree. Then all go offline and each
# types into "one"; the links come back one at a time (A-B, then B-C, then A-C): every side ends
# with the same notes (places too), the three texts of "one" as two extra notes, nothing twice.
# Skipped (exit code 77) where syncthing cannot start.
# Usage: sync_three_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/sync_lib.sh
source "$(dirname "$(readlink -f "$0")")/sync_lib.sh"

st_notes_on_sides "$program" "a b c" one two three four

holds() { grep -qF -- "$2" "$(st_data "$1")"; }
in_turn() {
    local side=$1 place=$2 text=$3 other
    side_type "$side" "$place" " $text"
    for other in a b c; do
        wait_for 600 st_scanning holds "$other" "$text" ||
            fail "side $side's typing did not reach side $other: $(st_files)"
    done
}
in_turn a "40 50" ta001
in_turn b "400 50" tb001
in_turn c "40 300" tc001
wait_for 600 st_scanning st_agree 4 a b c || fail "the three do not agree: $(st_files)"

st_pause
side_type a "40 50" " xa001"
side_type b "40 50" " xb001"
side_type c "40 50" " xc001"
for side in a b c; do
    wait_for 100 holds "$side" "x${side}001" || fail "side $side did not save its typing"
done
st_scan
st_resume_link a b
st_resume_link b c
st_resume_link a c
expected=$(printf '%s\n' four 'one ta001 xa001' 'one ta001 xb001' 'one ta001 xc001' 'three tc001' \
    'two tb001')
settled() { st_agree 6 a b c && [ "$(note_texts "$(st_data a)")" = "$expected" ]; }
wait_for 900 st_scanning settled || fail "after the links came back: $(st_files)"
echo "three machines: in turn and offline, the same notes everywhere, every token once"
