#!/usr/bin/env bash
# Start-up of the built program with many notes, under Xvfb: the time from the start until every
# note is visible, the resident memory then, and the time from SIGTERM (the exit save) to the end.
# Usage: bench/startup/run.sh [path/to/petariko] [runs]   (defaults: build/petariko, 3)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "${1:-$here/../../build/petariko}")
runs=${2:-3}
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

# shellcheck source=tests/e2e/lib.sh
source "$here/../../tests/e2e/lib.sh"
start_xvfb 1920x1080x24

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# count notes in a grid over the screen, each with two lines of Japanese text.
write_data() {
    local count=$1 file=$2
    {
        printf '%s\r\n' "$count"
        for ((i = 0; i < count; i++)); do
            printf '%s\r\n' 2 "メモ $i" "二行目のテキスト $i" \
                "$(printf '%4d%4d%4d%4d' $((i % 40 * 42)) $((i / 40 % 25 * 40)) 200 80)" \
                ' 8454143       0 10' 'System' '       0'
        done
    } >"$file"
}

# One run: prints "start_ms rss_kb exit_ms".
run_once() {
    local count=$1 folder=$2
    rm -f "$folder/petariko.dat" "$folder/petariko.bak"
    write_data "$count" "$folder/petariko.dat"
    local started
    started=$(now_ms)
    "$folder/petariko" >"$folder/run.log" 2>&1 &
    local app_pid=$!
    local deadline=$((started + 120000))
    until [ "$(note_windows | wc -l)" -ge "$count" ]; do
        if [ "$(now_ms)" -ge "$deadline" ]; then
            # A run is a subshell of its own: the clean-up at exit does not see this process.
            kill -KILL "$app_pid" 2>/dev/null || true
            echo "timed out" >&2
            cat "$folder/run.log" >&2
            exit 1
        fi
        sleep 0.02
    done
    local shown rss
    shown=$(now_ms)
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$app_pid/status")
    local stopping
    stopping=$(now_ms)
    kill -TERM "$app_pid"
    wait "$app_pid" || true
    echo "$((shown - started)) $rss $(($(now_ms) - stopping))"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-6s %12s %10s %10s\n' notes 'visible ms' 'RSS MiB' 'exit ms'
for count in 100 500; do
    folder="$work/n$count"
    mkdir "$folder"
    cp "$program" "$folder/petariko"
    results=$(for ((r = 0; r < runs; r++)); do run_once "$count" "$folder"; done)
    start=$(echo "$results" | awk '{print $1}' | median)
    rss=$(echo "$results" | awk '{print $2}' | median)
    stop=$(echo "$results" | awk '{print $3}' | median)
    printf '%-6s %12s %10.1f %10s\n' "$count" "$start" "$(echo "$rss" | awk '{print $1 / 1024}')" "$stop"
done
echo "(median of $runs runs; Xvfb 1920x1080, no window manager)"
