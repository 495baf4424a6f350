#!/usr/bin/env bash
# SIGTERM sent again and again while the program saves a big note, round after round: whenever
# and however it ends, the data file is whole and no temporary file of its is left beside it.
# Usage: sigterm_save_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

start_xvfb 1024x768x24

cp "$program" "$work/petariko"
printf '[Style]\r\nSplash=0\r\n' >"$work/petariko.INI"
# One note of about 4 MB in stored lines of 200 bytes, so that each save takes a while.
python3 - "$work/big.dat" <<'EOF'
import sys
lines = [("line %05d " % i + "word " * 39)[:200] for i in range(20000)]
record = [str(len(lines))] + lines + ["  40  50 300 200", " 8454143       0 10", "System", "       0"]
with open(sys.argv[1], "w", newline="") as out:
    out.write("\r\n".join(["1"] + record) + "\r\n")
EOF

leftovers() { find "$work" -maxdepth 1 -name 'petariko.dat.tmp-*' | wc -l; }
writing() { compgen -G "$work/petariko.dat.tmp-*" >/dev/null; }

# Odd rounds hit the exit save that a first SIGTERM starts, even ones the autosave of the typing.
for round in 1 2 3 4 5 6; do
    cp "$work/big.dat" "$work/petariko.dat"
    "$work/petariko" >"$work/round.log" 2>&1 &
    pid=$!
    e2e_track "$pid"
    one_note() { [ "$(note_windows | wc -l)" -eq 1 ]; }
    wait_for 600 one_note || fail "the big note did not appear (round $round)"
    note=$(note_windows | head -1)
    xdotool windowfocus --sync "$note" mousemove --window "$note" 150 100 click 1
    xdotool type --delay 20 "changed $round"
    ((round % 2 == 0)) || kill -TERM "$pid"
    # Builtins only, so that the signals come while the temporary file is being written.
    hit=0
    end=$((SECONDS + 60))
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < end)); do
        if writing; then
            hit=1
            kill -TERM "$pid" 2>/dev/null || true
        fi
    done
    ((hit)) || fail "no save was seen under way (round $round)"
    wait_for 300 gone "$pid" || fail "the program did not end under SIGTERM (round $round)"
    wait "$pid" 2>/dev/null || true
    e2e_untrack "$pid"
    [ "$(leftovers)" -eq 0 ] || fail "a temporary file was left (round $round): $(ls "$work")"
    [ "$(head -1 "$work/petariko.dat" | tr -d '\r')" = 1 ] || fail "the data file is not whole (round $round)"
    grep -q 'line 19999' "$work/petariko.dat" || fail "the data file lost its end (round $round)"
done
