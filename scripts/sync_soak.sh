#!/usr/bin/env bash
# Syncthing soak, not part of the test command: the typing test of two machines through a real
# Syncthing pair (tests/e2e/sync_typing_e2e.sh), both typing at once into different notes for
# some minutes, a token every half second. At the end both files hold the same four notes and
# every token once, no box came up, and each folder keeps at most 5 merged conflict copies.
#   scripts/sync_soak.sh [minutes] [path/to/petariko]     (default 10 minutes, build/petariko)
# Needs Xvfb, xdotool and syncthing (scripts/packages-test.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
program=$(readlink -f "${2:-build/petariko}")
[ -x "$program" ] || { echo "sync soak: no program at $program" >&2; exit 1; }
TOKENS=$((minutes * 120)) exec bash tests/e2e/sync_typing_e2e.sh "$program" different
