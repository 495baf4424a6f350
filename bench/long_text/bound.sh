#!/usr/bin/env bash
# A data file near the read bound: 255 notes of 1 MB each (lines of 100 bytes), 300 x 200 and
# spread over the screen, in the edit state or stuck, under Xvfb (1280x1024, no window manager).
# For each run: from the start until every note's text has been painted, until the program
# answers a request of the command line (`--list`, served on its window's thread), and the peak
# memory (VmHWM once it has stopped growing for a second, the autosave of what the load wrapped
# anew included) and the resident memory then (VmRSS), also as multiples of the file's size.
# Prints every run and the medians.
# Usage: bench/long_text/bound.sh [runs] [stuck]   (defaults: 1, 0)
# Environment: PETARIKO (default build/bench/petariko_traced).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-1}
stuck=${2:-0}
program=$(readlink -f "${PETARIKO:-$here/../../build/bench/petariko_traced}")
[ -x "$program" ] || { echo "no program at $program (build first)" >&2; exit 1; }

# shellcheck source=bench/long_text/runner.sh
source "$here/runner.sh"
program_home "$program"

notes=${NOTES:-255}
lines=10270 # 1 MB of text a note: the file just under the read bound
head -n "$lines" < <(yes "$(printf 'x%.0s' {1..99})$(printf '\r')") >"$work/lines"
write_data() {
    local i
    {
        printf '%d\r\n' "$notes"
        for ((i = 0; i < notes; i++)); do
            printf '%d\r\n' "$lines"
            cat "$work/lines"
            printf '%4d%4d%4d%4d\r\n 8454143       0 10\r\nSystem\r\n%8d\r\n' \
                $((i % 16 * 60)) $((i / 16 * 50)) 300 200 "$stuck"
        done
    } >"$data"
}
write_data
bytes=$(stat -c %s "$data")

: >"$work/runs"
for ((r = 0; r < runs; r++)); do
    : >"$work/run.log"
    started=$(now_ms)
    PETARIKO_PROBE_NOTES=$notes PETARIKO_PROBE_TEXT=1 "$folder/petariko" >"$work/run.log" 2>&1 &
    pid=$!
    e2e_track "$pid"
    wait_for 1200 grep -q '^startup-painted ' "$work/run.log" || fail "never painted"
    painted=$(awk '/^startup-painted / {print $2; exit}' "$work/run.log")
    "$folder/petariko" --list >/dev/null 2>&1 || fail "--list not answered"
    answered=$(now_ms)
    peak=$(settled_peak "$pid")
    resident=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    echo "$((painted - started)) $((answered - started)) $peak $resident" | tee -a "$work/runs"
    kill -TERM "$pid"
    wait "$pid" || true
    e2e_untrack "$pid"
    write_data # as it was, whatever the exit wrote
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { awk -v c="$2" '{print $c}' "$1" | median; }
peak=$(column "$work/runs" 3)
resident=$(column "$work/runs" 4)
times() { awk -v k="$1" -v b="$bytes" 'BEGIN { printf "%.2f", k * 1024 / b }'; }
printf 'file %s bytes, %s notes, %s\n' "$bytes" "$notes" "$([ "$stuck" = 1 ] && echo stuck || echo edit)"
printf 'painted %s ms, answering %s ms, peak %s MiB = %s x the file, resident then %s MiB = %s x\n' \
    "$(column "$work/runs" 1)" "$(column "$work/runs" 2)" $((peak / 1024)) "$(times "$peak")" \
    $((resident / 1024)) "$(times "$resident")"
echo "(median of $runs)"
