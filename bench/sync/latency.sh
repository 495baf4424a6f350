#!/usr/bin/env bash
# The time from a key typed on one machine until the other machine's data file holds it, through
# a real Syncthing pair on this machine (as tests/e2e/syncthing.sh starts them: watcher with a
# 1 s delay, static local addresses), the program on each side on its own Xvfb. A token of four
# characters is typed on A, then one on B, each after the previous one arrived, N tokens each way;
# prints every figure and the median. The other screen shows the file about 0.1 s after it
# arrives (bench/README.md).
# Usage: bash bench/sync/latency.sh [path/to/petariko] [N]
set -euo pipefail

root=$(dirname "$(readlink -f "$0")")/../..
program=$(readlink -f "${1:-$root/build/petariko}")
tokens=${2:-10}
# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
# shellcheck source=tests/e2e/syncthing.sh
source "$root/tests/e2e/syncthing.sh"
# shellcheck source=tests/e2e/sides.sh
source "$root/tests/e2e/sides.sh"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY XDG_SESSION_TYPE

st_notes_on_sides "$program" "a b" one two three four
a_to_b=$(st_latency a "40 50" b a "$tokens") || fail "side a's typing did not reach side b"
b_to_a=$(st_latency b "400 50" a b "$tokens") || fail "side b's typing did not reach side a"
echo "a to b, ms: $(tr '\n' ' ' <<<"$a_to_b")"
echo "b to a, ms: $(tr '\n' ' ' <<<"$b_to_a")"
echo "median key to the other side's file over $((2 * tokens)) tokens: $(median <<<"$a_to_b"$'\n'"$b_to_a") ms"
