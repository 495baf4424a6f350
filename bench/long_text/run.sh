#!/usr/bin/env bash
# Long texts in the built program under Xvfb (1280x1024, no window manager), one figure each:
# - a note with one line of 1 MB (a foreign or hand-made file: the program writes 255-byte lines),
#   stuck and in the edit state: from the start until its text has been painted;
# - the peak resident memory (VmHWM) of a note of 100 MB (lines of 100 bytes), once painted:
#   stuck with lines that wrap and with lines that fit, and in the edit state;
# - SIGTERM while a note with a line of 10 MB is loaded, stuck and in the edit state: from the
#   signal to the end;
# - with one 5 MB note among 300, the first key typed into a small note: from the key until the
#   data file holds it.
# Usage: bench/long_text/run.sh [path/to/petariko_traced]   (default build/bench/petariko_traced)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "${1:-$here/../../build/bench/petariko_traced}")
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

# shellcheck source=bench/long_text/runner.sh
source "$here/runner.sh"
program_home "$program"

# record TEXT_FILE LEFT TOP FLAGS [WIDTH]: one record whose text lines are those of TEXT_FILE.
record() {
    printf '%s\r\n' "$(wc -l <"$1")"
    sed 's/$/\r/' "$1"
    printf '%4d%4d%4d%4d\r\n 8454143       0 10\r\nSystem\r\n%8d\r\n' "$2" "$3" "${5:-300}" 200 "$4"
}

# A line of n bytes of words.
# (Reading from a process substitution: under pipefail, yes and tr ending on SIGPIPE would fail.)
words() {
    head -c "$1" < <(yes 'lorem ipsum dolor sit amet consectetur adipiscing elit' | tr '\n' ' ')
    echo
}

# start N: runs the program (its pid in $pid) for N notes; the probe marks the paint of every
# note's text.
start() {
    PETARIKO_PROBE_NOTES=$1 PETARIKO_PROBE_TEXT=1 "$folder/petariko" >"$work/run.log" 2>&1 &
    pid=$!
}
wait_painted() {
    wait_for "${2:-1200}" grep -q '^startup-painted ' "$work/run.log" || fail "$1: never painted"
    awk '/^startup-painted / {print $2; exit}' "$work/run.log"
}
stop() {
    kill -TERM "$1"
    wait "$1" || true # the exit save included, so the next run finds the folder free
}

printf '%-44s %s\n' 'case' 'figure'
for state in 1 0; do
    words 1048576 >"$work/line"
    { echo 1; record "$work/line" 100 100 "$state"; } >"$data"
    started=$(now_ms)
    start 1
    painted=$(wait_painted "1 MB line")
    printf '%-44s %s ms\n' "1 MB line, $([ "$state" = 1 ] && echo stuck || echo edit): shown" \
        "$((painted - started))"
    stop "$pid"
done

head -n $((100 * 1048576 / 100)) < <(yes "$(printf 'x%.0s' {1..99})") >"$work/big"
# 300 px: the lines wrap, so the load's record differs from the file's and is saved anew;
# 1000 px: each line fits, and the note shares the file's text.
for shape in "1 300 stuck, lines wrap" "1 1000 stuck, lines fit" "0 300 edit, lines wrap"; do
    read -r state width what <<<"$shape"
    { echo 1; record "$work/big" 100 100 "$state" "$width"; } >"$data"
    start 1
    wait_painted "100 MB note" >/dev/null
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    printf '%-44s %s MiB (%s x the text)\n' "100 MB note, $what: peak" $((hwm / 1024)) \
        "$(awk -v k="$hwm" 'BEGIN { printf "%.1f", k / 1024 / 100 }')"
    stop "$pid"
done

# The toolkit's editor alone with the same text: a bare Qt program (bench/startup/bare_editor),
# its peak read once it has stopped growing for a second after its window is mapped.
bare="$(dirname "$program")/bare_editor"
if [ -x "$bare" ]; then
    "$bare" lines 100 294 &
    pid=$!
    wait_for 1200 bash -c "xdotool search --onlyvisible --pid $pid" || fail "bare editor never shown"
    hwm=$(settled_peak "$pid")
    printf '%-44s %s MiB (%s x the text)\n' "100 MB in a bare Qt editor: peak" $((hwm / 1024)) \
        "$(awk -v k="$hwm" 'BEGIN { printf "%.1f", k / 1024 / 100 }')"
    kill "$pid"
    wait "$pid" || true
fi

words $((10 * 1048576)) >"$work/line"
for state in 1 0; do
    { echo 1; record "$work/line" 100 100 "$state"; } >"$data"
    cp "$data" "$work/before"
    start 1
    sleep 0.5
    sent=$(now_ms)
    kill -TERM "$pid"
    wait "$pid" || true
    printf '%-44s %s ms%s\n' \
        "SIGTERM, load of a 10 MB line, $([ "$state" = 1 ] && echo stuck || echo edit)" \
        "$(($(now_ms) - sent))" "$(cmp -s "$data" "$work/before" || echo ' (the file changed!)')"
done

head -n $((5 * 1048576 / 100)) "$work/big" >"$work/five"
{
    echo 300
    for ((i = 0; i < 299; i++)); do
        printf '1\r\nメモ %d\r\n%4d%4d%4d%4d\r\n 8454143       0 10\r\nSystem\r\n       0\r\n' \
            "$i" $((i % 20 * 60)) $((i / 20 * 60)) 58 58
    done
    record "$work/five" 300 300 1
} >"$data"
start 300
wait_painted "300 notes" >/dev/null
sleep 3 # whatever the load itself changed has been saved
xdotool mousemove 20 20 click 1
before=$(grep -c 'q' "$data" || true)
xdotool type q
typed=$(now_ms)
wait_for 600 bash -c "[ \"\$(grep -c q '$data' || true)\" -gt $before ]" || fail "the key never reached the file"
printf '%-44s %s ms\n' 'first key to the file, 5 MB note among 300' "$(($(now_ms) - typed))"
stop "$pid"
echo "(one run each; Xvfb 1280x1024, no window manager)"
