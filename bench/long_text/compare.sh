#!/usr/bin/env bash
# Big notes in the edit state against the toolkit's editor alone (bare_editor) in one run: the
# program with one note whose text is the case's, and the bare editor holding the same text,
# alternate under one Xvfb (1280x1024, no window manager). Each run is timed from the start of
# the process until the text has been painted, and its peak memory (VmHWM) is read once it has
# stopped growing for a second. Prints the medians and the program's ratios to the bare editor.
# Usage: bench/long_text/compare.sh [runs] [cases]   (defaults: 3, "lines:5 lines:100")
#   a case is lines:MB (lines of 100 bytes) or paragraph:MB (one line of words)
# Environment: PETARIKO (default build/bench/petariko_traced), BARE (build/bench/bare_editor).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$here/../../build
runs=${1:-3}
cases=${2:-lines:5 lines:100}
program=$(readlink -f "${PETARIKO:-$build/bench/petariko_traced}")
bare=$(readlink -f "${BARE:-$build/bench/bare_editor}")
for exe in "$program" "$bare"; do
    [ -x "$exe" ] || { echo "no program at $exe (build first)" >&2; exit 1; }
done

# shellcheck source=bench/long_text/runner.sh
source "$here/runner.sh"
program_home "$program"

# The note's text as bare_editor makes it: lines of 99 letters, or one line of words.
write_text() {
    local kind=$1 mb=$2
    if [ "$kind" = lines ]; then
        head -n $((mb * 1048576 / 100)) < <(yes "$(printf 'x%.0s' {1..99})")
    else
        local words='lorem ipsum dolor sit amet consectetur adipiscing elit '
        head -c $((mb * 1048576 / ${#words} * ${#words})) < <(yes "$words" | tr -d '\n')
        echo
    fi >"$work/text"
}

# The note's font is "System" 10 pt, drawn with the first Japanese family installed: the bare
# editor draws with that family.
font_family=$(fc-match -f '%{family[0]}' 'Noto Sans CJK JP')
font_points=10

# One note in the edit state, 300 x 200 (its editor 294 px wide inside the frame).
write_data() {
    {
        printf '1\r\n%s\r\n' "$(wc -l <"$work/text")"
        sed 's/$/\r/' "$work/text"
        printf '%4d%4d%4d%4d\r\n 8454143       0 %d\r\nSystem\r\n%8d\r\n' 100 100 300 200 \
            "$font_points" 0
    } >"$data"
}

# One run: "shown_ms peak_kib".
run_once() {
    local side=$1 kind=$2 mb=$3 started pid painted
    : >"$work/run.log"
    started=$(now_ms)
    if [ "$side" = petariko ]; then
        PETARIKO_PROBE_NOTES=1 PETARIKO_PROBE_TEXT=1 "$folder/petariko" >"$work/run.log" 2>&1 &
    else
        "$bare" "$kind" "$mb" 294 "$font_family" "$font_points" >"$work/run.log" 2>&1 &
    fi
    pid=$!
    wait_for 3000 grep -q '^startup-painted ' "$work/run.log" || fail "$side $kind:$mb never painted"
    painted=$(awk '/^startup-painted / {print $2; exit}' "$work/run.log")
    echo "$((painted - started)) $(settled_peak "$pid")"
    kill -TERM "$pid"
    wait "$pid" || true # the program's exit save included, so the next run finds the folder free
    if [ "$side" = petariko ]; then write_data; fi # as it was, whatever the exit wrote
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { awk -v c="$2" '{print $c}' "$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

printf '%-14s %12s %9s %6s %13s %10s %6s\n' case 'petariko ms' 'bare ms' ratio 'petariko MiB' \
    'bare MiB' ratio
for case in $cases; do
    kind=${case%%:*} mb=${case##*:}
    write_text "$kind" "$mb"
    write_data
    rm -f "$work/petariko" "$work/bare"
    for ((r = 0; r < runs; r++)); do
        if ((r % 2 == 0)); then order="petariko bare"; else order="bare petariko"; fi
        for side in $order; do
            run_once "$side" "$kind" "$mb" >>"$work/$side"
        done
    done
    pt=$(column "$work/petariko" 1) bt=$(column "$work/bare" 1)
    pm=$(column "$work/petariko" 2) bm=$(column "$work/bare" 2)
    printf '%-14s %12s %9s %6s %13s %10s %6s\n' "$case" "$pt" "$bt" "$(ratio "$pt" "$bt")" \
        $((pm / 1024)) $((bm / 1024)) "$(ratio "$pm" "$bm")"
done
echo "(edit state; median of $runs runs; from the start until the text is painted, VmHWM once"
echo " settled; Xvfb 1280x1024, no window manager; both draw with $font_family $font_points pt)"
