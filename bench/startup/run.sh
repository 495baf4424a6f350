#!/usr/bin/env bash
# Start-up of the built program with many notes, under Xvfb: the time from the start until every
# note is mapped and until the last one has been painted, the resident memory then, and the time
# from SIGTERM (the exit save) to the end.
# Usage: bench/startup/run.sh [path/to/petariko_traced] [runs]   (defaults: build/bench/petariko_traced, 3)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "${1:-$here/../../build/bench/petariko_traced}")
runs=${2:-3}
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

# shellcheck source=tests/e2e/lib.sh
source "$here/../../tests/e2e/lib.sh"
start_xvfb 1920x1080x24


# The time of every map of an ordinary top-level window, one line each, from a client that only
# listens. Asking the server for the visible windows instead (xdotool search) makes it walk every
# window and its name, which with hundreds of notes slows the very start-up being measured.
stdbuf -oL xev -root -event substructure 2>/dev/null | grep --line-buffered -A1 '^MapNotify' | {
    mapped=""
    while IFS= read -r line; do
        case $line in
            MapNotify*) mapped=$((${EPOCHREALTIME/./} / 1000)) ;;
            *"override NO"*) [ -z "$mapped" ] || echo "$mapped" ;&
            *) mapped="" ;;
        esac
    done
} >"$work/maps" &
sleep 0.5 # listening before the first run; a map missed would show as a time-out, not a figure
maps_seen() { wc -l <"$work/maps"; }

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

# One run: prints "mapped_ms painted_ms rss_kb exit_ms". The program maps its title window and then
# one window per note; its probe writes the moment the last of them has first been painted.
run_once() {
    local count=$1 folder=$2
    rm -f "$folder/petariko.dat" "$folder/petariko.bak"
    write_data "$count" "$folder/petariko.dat"
    local before started
    before=$(maps_seen)
    started=$(now_ms)
    PETARIKO_PROBE_NOTES=$count "$folder/petariko" >"$folder/run.log" 2>&1 &
    local app_pid=$!
    local deadline=$((started + 120000))
    until [ $(($(maps_seen) - before)) -gt "$count" ] && grep -q '^startup-painted ' "$folder/run.log"; do
        if [ "$(now_ms)" -ge "$deadline" ]; then
            # A run is a subshell of its own: the clean-up at exit does not see this process.
            kill -KILL "$app_pid" 2>/dev/null || true
            echo "timed out after $(($(maps_seen) - before)) maps; no start-up mark yet?" >&2
            cat "$folder/run.log" >&2
            exit 1
        fi
        sleep 0.02
    done
    local mapped painted rss
    mapped=$(sed -n "$((before + count + 1))p" "$work/maps")
    painted=$(awk '/^startup-painted / {print $2; exit}' "$folder/run.log")
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$app_pid/status")
    local stopping
    stopping=$(now_ms)
    kill -TERM "$app_pid"
    wait "$app_pid" || true
    echo "$((mapped - started)) $((painted - started)) $rss $(($(now_ms) - stopping))"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The median of column $1 of the runs' results.
column() { echo "$results" | awk -v c="$1" '{print $c}' | median; }

printf '%-6s %12s %12s %10s %10s\n' notes 'mapped ms' 'painted ms' 'RSS MiB' 'exit ms'
for count in 100 500; do
    folder="$work/n$count"
    mkdir "$folder"
    cp "$program" "$folder/petariko"
    results=$(for ((r = 0; r < runs; r++)); do run_once "$count" "$folder"; done)
    printf '%-6s %12s %12s %10.1f %10s\n' "$count" "$(column 1)" "$(column 2)" \
        "$(column 3 | awk '{print $1 / 1024}')" "$(column 4)"
done
echo "(median of $runs runs; Xvfb 1920x1080, no window manager)"
