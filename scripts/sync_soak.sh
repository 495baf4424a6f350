#!/usr/bin/env bash
# Syncthing soak, not part of the test command: two machines through a real Syncthing pair (as
# tests/e2e/syncthing.sh starts them), both typing at once into different notes for some
# minutes, a token every half second. At the end both files hold the same four notes and every
# token once, and each folder keeps at most 5 merged conflict copies.
#   scripts/sync_soak.sh [minutes] [path/to/petariko]     (default 10 minutes, build/petariko)
# Needs Xvfb, xdotool and syncthing (scripts/packages-test.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
program=$(readlink -f "${2:-build/petariko}")
[ -x "$program" ] || { echo "sync soak: no program at $program" >&2; exit 1; }
# shellcheck source=tests/e2e/lib.sh
source tests/e2e/lib.sh
# shellcheck source=tests/e2e/syncthing.sh
source tests/e2e/syncthing.sh
# shellcheck source=tests/e2e/sides.sh
source tests/e2e/sides.sh
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY XDG_SESSION_TYPE

tokens=$((minutes * 120))
st_notes_on_sides "$program" "a b" one two three four
side_typist a "40 50" a "$tokens" &
typist_a=$!
side_typist b "400 50" b "$tokens" &
typist_b=$!
wait "$typist_a" || fail "side a's typist could not type"
wait "$typist_b" || fail "side b's typist could not type"

settled() {
    st_agree 4 a b && tokens_once "$(st_data a)" a "$tokens" &&
        tokens_once "$(st_data a)" b "$tokens"
}
wait_for 600 st_scanning settled ||
    fail "not settled a minute after the last key: $(tokens_once "$(st_data a)" a "$tokens"; \
        tokens_once "$(st_data a)" b "$tokens"; st_files | head -20)"
for side in a b; do
    merged=$(merged_copies "$work/sync-$side")
    echo "side $side: $merged merged conflict copies kept, $(wc -l <"$work/boxes-$side") tokens typed while a box was shown"
    ((merged <= 5)) || fail "side $side keeps $merged merged conflict copies"
    [ ! -s "$work/boxes-$side" ] || fail "side $side showed a message box while typing"
done
echo "sync soak: $minutes minutes of typing on both sides, every token once"
