#!/usr/bin/env bash
# Two machines through a real Syncthing pair, both typing at once for a minute: A into "one", B
# into "two", a token every half second. Syncthing leaves conflict copies as it goes; at the end
# both files hold the same four notes, every token exactly once, within 5 s of the last key, and
# no message box came up meanwhile to take the keys, and at most 5 merged copies are kept aside.
# With "same" both type into "one" for 20 s: both texts stay, as exactly one extra note (the soak
# of ten minutes is scripts/sync_soak.sh). Skipped (exit code 77) where syncthing cannot start.
# Usage: [TOKENS=N] sync_typing_e2e.sh path/to/petariko [different|same]   (N tokens a side
# for "different", two a second)
set -euo pipefail

program=$(readlink -f "$1")
case=${2:-different}
# shellcheck source=tests/e2e/sync_lib.sh
source "$(dirname "$(readlink -f "$0")")/sync_lib.sh"

case $case in
different) tokens=${TOKENS:-120} b_note="400 50" notes=4 ;;
same) tokens=40 b_note="40 50" notes=5 ;;
*) fail "no case $case" ;;
esac

st_notes_on_sides "$program" "a b" one two three four

side_typist a "40 50" a "$tokens" &
typist_a=$!
side_typist b "$b_note" b "$tokens" &
typist_b=$!
wait "$typist_a" || fail "side a's typist could not type"
wait "$typist_b" || fail "side b's typist could not type"
last_key=$(now_ms)

settled() {
    st_agree "$notes" a b && tokens_once "$(st_data a)" a "$tokens" &&
        tokens_once "$(st_data a)" b "$tokens"
}
st_scan
if ! wait_for 50 settled; then
    wait_for 600 st_scanning settled ||
        fail "not settled a minute after the last key: $(tokens_once "$(st_data a)" a "$tokens"; \
            tokens_once "$(st_data a)" b "$tokens"; tokens_once "$(st_data b)" a "$tokens"; \
            tokens_once "$(st_data b)" b "$tokens"; st_files | head -20)"
    fail "settled only $(($(now_ms) - last_key)) ms after the last key"
fi
echo "both files equal $(($(now_ms) - last_key)) ms after the last key"
for side in a b; do
    [ ! -s "$work/boxes-$side" ] ||
        fail "side $side showed a message box while these were typed: $(tr '\n' ' ' <"$work/boxes-$side")"
done
few_merged() { (($(merged_copies "$work/sync-$1") <= 5)); }
for side in a b; do
    wait_for 100 st_scanning few_merged "$side" ||
        fail "side $side keeps $(merged_copies "$work/sync-$side") merged conflict copies"
done
echo "$case notes typed on both sides: $notes notes, every token once, no box, at most 5 .merged"
