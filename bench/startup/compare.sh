#!/usr/bin/env bash
# The program's start-up against the bare Qt program's (bare_notes) in one run: at each size the
# two alternate, each run on an X server of its own started for it. A run is timed by map_watch
# from the exec until every window is mapped; the memory is read half a second later.
# Prints the medians and the ratios of the program to the bare one. With ROUND_TRIPS=1, one
# further run of each side and size counts the round trips to the X server until then
# (libround_trips.so preloaded), and the round trips each further window costs are printed.
# Usage: bench/startup/compare.sh [runs] [sizes]      (defaults: 5, "100 500")
# Environment: STUCK=1 stores every note stuck (its face shown, not its editor); PETARIKO
# (default build/petariko), BARE (build/bench/bare_notes), WATCH
# (build/bench/map_watch); PETARIKO_ENV and BARE_ENV, assignments given to that side only
# (for example BARE_ENV=QT_XCB_NO_MITSHM=1).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$here/../../build
runs=${1:-5}
sizes=${2:-100 500}
program=$(readlink -f "${PETARIKO:-$build/petariko}")
bare=$(readlink -f "${BARE:-$build/bench/bare_notes}")
watch=$(readlink -f "${WATCH:-$build/bench/map_watch}")
counter=$(readlink -f "$(dirname "$watch")/libround_trips.so")
for exe in "$program" "$bare" "$watch"; do
    [ -x "$exe" ] || { echo "no program at $exe (build first)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -z "$xvfb_pid" ] || kill -KILL "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/run
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
mkdir -m 700 "$XDG_RUNTIME_DIR"

# An X server on the first free display of :71 to :79, away from the numbers the tests get.
start_x() {
    local n
    for n in 71 72 73 74 75 76 77 78 79; do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$n"
        for _ in $(seq 100); do
            if xdpyinfo >/dev/null 2>&1; then return 0; fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    done
    echo "no X server could be started on :71 to :79" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}

stop_x() {
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}

# Every note's colour (8454143, stored blue first) and font, which the bare windows show too:
# "System" 10 pt, drawn with the first Japanese family installed.
note_colour='#ffff80'
font_family=$(fc-match -f '%{family[0]}' 'Noto Sans CJK JP')
font_points=10

# count notes in a grid over the screen, each with two lines of Japanese text, 200 x 80.
write_data() {
    local count=$1 file=$2 flags
    flags=$(printf '%8d' "${STUCK:-0}")
    {
        printf '%s\r\n' "$count"
        for ((i = 0; i < count; i++)); do
            printf '%s\r\n' 2 "メモ $i" "二行目のテキスト $i" \
                "$(printf '%4d%4d%4d%4d' $((i % 40 * 42)) $((i / 40 % 25 * 40)) 200 80)" \
                ' 8454143       0 10' 'System' "$flags"
        done
    } >"$file"
}

# One run of one side: "mapped_ms rss_kib anon_kib file_kib shmem_kib", and with a third
# argument "count" the round trips until then instead.
run_once() {
    local side=$1 count=$2 line preload=""
    if [ "${3:-}" = count ]; then
        preload="LD_PRELOAD=$counter"
        export MAP_WATCH_ROUND_TRIPS=1
    else
        unset MAP_WATCH_ROUND_TRIPS
    fi
    start_x
    if [ "$side" = petariko ]; then
        # The program keeps its files beside itself: a fresh folder with only the notes.
        rm -rf "$work/app" && mkdir "$work/app"
        cp "$program" "$work/app/petariko"
        cp "$work/notes$count.dat" "$work/app/petariko.dat"
        # The title window is mapped with the notes.
        # shellcheck disable=SC2086
        if ! line=$("$watch" $((count + 1)) env $preload ${PETARIKO_ENV:-} "$work/app/petariko" 2>"$work/run.log"); then
            cat "$work/run.log" >&2
            exit 1
        fi
    else
        # shellcheck disable=SC2086
        if ! line=$("$watch" "$count" env $preload ${BARE_ENV:-} "$bare" "$count" \
            "$note_colour" "$font_family" "$font_points" 2>"$work/run.log"); then
            cat "$work/run.log" >&2
            exit 1
        fi
    fi
    stop_x
    if [ -n "$preload" ]; then
        awk '/^round-trips / {print $2; exit}' "$work/run.log"
    else
        echo "$line"
    fi
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The median of column $2 of the results file $1.
column() { awk -v c="$2" '{print $c}' "$1" | median; }

for count in $sizes; do
    write_data "$count" "$work/notes$count.dat"
done
for ((r = 0; r < runs; r++)); do
    for count in $sizes; do
        # Either side first in turn, so neither always runs on a machine the other warmed.
        if ((r % 2 == 0)); then order="petariko bare"; else order="bare petariko"; fi
        for side in $order; do
            run_once "$side" "$count" >>"$work/$side$count"
        done
    done
done
if [ "${ROUND_TRIPS:-0}" = 1 ]; then
    [ -e "$counter" ] || { echo "no round-trip counter at $counter (build first)" >&2; exit 1; }
    for count in $sizes; do
        for side in petariko bare; do
            run_once "$side" "$count" count >"$work/trips-$side$count"
        done
    done
fi

kib_to_mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

printf '%-6s %12s %9s %7s %14s %11s %7s\n' notes 'petariko ms' 'bare ms' ratio 'petariko MiB' \
    'bare MiB' ratio
for count in $sizes; do
    pt=$(column "$work/petariko$count" 1) bt=$(column "$work/bare$count" 1)
    pm=$(column "$work/petariko$count" 2) bm=$(column "$work/bare$count" 2)
    printf '%-6s %12s %9s %7s %14s %11s %7s\n' "$count" "$pt" "$bt" "$(ratio "$pt" "$bt")" \
        "$(kib_to_mib "$pm")" "$(kib_to_mib "$bm")" "$(ratio "$pm" "$bm")"
done
echo "(notes $([ "${STUCK:-0}" = 1 ] && echo stuck || echo "in the edit state"); median of $runs runs;"
echo " map_watch from exec to the last map, RSS 0.5 s later;"
echo " a fresh Xvfb 1920x1080x24 per run, no window manager)"
echo
echo "resident memory, medians in KiB: total = anonymous + file-backed + shared (the"
echo "shared-memory images of the backing stores are in the shared part)"
for side in petariko bare; do
    for count in $sizes; do
        printf '%-9s %4s notes: %7s = %7s + %6s + %6s\n' "$side" "$count" \
            "$(column "$work/$side$count" 2)" "$(column "$work/$side$count" 3)" \
            "$(column "$work/$side$count" 4)" "$(column "$work/$side$count" 5)"
    done
done
first=${sizes%% *} last=${sizes##* }
if [ "$first" != "$last" ]; then
    echo
    echo "memory per note between $first and $last notes (KiB; a 200 x 80 window's backing store"
    echo "is 62.5 KiB):"
    for side in petariko bare; do
        awk -v a="$(column "$work/$side$first" 2)" -v b="$(column "$work/$side$last" 2)" \
            -v n=$((last - first)) -v s="$side" 'BEGIN { printf "%-9s %.1f\n", s, (b - a) / n }'
    done
    if [ "${ROUND_TRIPS:-0}" = 1 ]; then
        echo
        echo "round trips to the X server until settled, and for each note between $first and"
        echo "$last notes:"
        for side in petariko bare; do
            a=$(cat "$work/trips-$side$first") b=$(cat "$work/trips-$side$last")
            awk -v a="$a" -v b="$b" -v n=$((last - first)) -v s="$side" -v f="$first" -v l="$last" \
                'BEGIN { printf "%-9s %d (%d notes), %d (%d notes): %.1f a note\n", s, a, f, b, l, (b - a) / n }'
        done
    fi
fi
