#!/usr/bin/env bash
# Crash soak, not part of the test command: the built program under Xvfb with 300 notes, a typing
# driver typing into one of them, and kill -9 at a random moment, round after round in the same
# folder, as a user whose machine keeps crashing would run it. After each round the data file
# must parse and hold all 300 notes; the characters typed but not in the file are counted.
#   scripts/soak.sh [rounds] [path/to/petariko]     (default 20 rounds, build/petariko)
# Needs Xvfb and xdotool (scripts/packages-test.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
program=$(readlink -f "${2:-build/petariko}")
[ -x "$program" ] || { echo "soak: no program at $program" >&2; exit 1; }
# shellcheck source=tests/e2e/lib.sh
source tests/e2e/lib.sh

start_xvfb 1024x768x24
cp "$program" "$work/petariko"
printf '[Style]\r\nSplash=0\r\n' >"$work/petariko.INI"

# Ten notes to type into along the top edge, each at its own place; 290 more below them.
{
    printf '300\r\n'
    for ((i = 0; i < 300; i++)); do
        if ((i < 10)); then
            geometry=$(printf '%4d%4d%4d%4d' $((i * 100)) 0 95 80)
            text="t$i"
        else
            geometry=$(printf '%4d%4d%4d%4d' $(((i % 20) * 45)) $((100 + (i / 20) * 40)) 200 80)
            text="note $i"
        fi
        printf '1\r\n%s\r\n%s\r\n 8454143       0 10\r\nSystem\r\n       0\r\n' "$text" "$geometry"
    done
} >"$work/petariko.dat"

# Reads a data file: "ok <count> <records>" and one "text <left> <joined lines>" per note along
# the top edge, or "bad <line> <why>".
read_data_file() {
    awk 'BEGIN { RS = "\r?\n"; state = "count" }
        function bad(why) { print "bad " NR " " why; failed = 1; exit }
        function number(s) { return s ~ /^ *[-+]?[0-9]+$/ }
        state == "count" { if (!number($0)) bad("count"); count = $0 + 0; state = "lines"; next }
        state == "lines" { if (!number($0)) bad("line count"); left = $0 + 0; text = "";
                           state = left > 0 ? "text" : "geometry"; next }
        state == "text" { text = text $0; if (--left == 0) state = "geometry"; next }
        state == "geometry" { if (length($0) < 16 || !number(substr($0, 1, 4)) ||
                                  !number(substr($0, 5, 4))) bad("geometry");
                              x = substr($0, 1, 4) + 0; y = substr($0, 5, 4) + 0;
                              state = "colour"; next }
        state == "colour" { state = "font"; next }
        state == "font" { state = "flags"; next }
        state == "flags" { if (!number(substr($0, 1, 8))) bad("flags"); records++;
                           if (y == 0) print "text " x " " text; state = "lines"; next }
        END { if (failed) exit 1
              if (state != "lines" && !(state == "text" && NR == 0)) { print "bad " NR " cut"; exit 1 }
              print "ok " count " " records }' "$1"
}

text_of() { read_data_file "$work/petariko.dat" | awk -v x="$1" '$1 == "text" && $2 == x { print $3 }'; }

unreadable=0
most_lost=0
total_typed=0
total_lost=0
for ((round = 1; round <= rounds; round++)); do
    "$work/petariko" >>"$work/petariko.log" 2>&1 &
    pid=$!
    e2e_track "$pid"
    all_shown() { [ "$(note_windows | wc -l)" -ge 300 ]; }
    wait_for 600 all_shown || fail "round $round: the notes did not all appear ($(note_windows | wc -l))"

    target=$((RANDOM % 10))
    x=$((target * 100))
    before=$(text_of "$x")
    # Type letters, one every 100 ms, and kill the program at a random moment meanwhile.
    typed_file="$work/typed"
    : >"$typed_file"
    (
        xdotool mousemove --sync $((x + 40)) 40 click 1 >/dev/null 2>&1
        xdotool key ctrl+End >/dev/null 2>&1
        while true; do
            letter=$(printf "\\x$(printf %x $((97 + RANDOM % 26)))")
            xdotool type --delay 0 "$letter" >/dev/null 2>&1 && printf '%s' "$letter" >>"$typed_file"
            sleep 0.1
        done
    ) &
    typist=$!
    e2e_track "$typist"
    sleep "$((RANDOM % 8 + 1)).$((RANDOM % 10))"
    kill -KILL "$pid"
    kill "$typist" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    wait "$typist" 2>/dev/null || true
    e2e_untrack "$pid"
    e2e_untrack "$typist"

    result=$(read_data_file "$work/petariko.dat" | tail -1)
    if [ "$result" != "ok 300 300" ]; then
        unreadable=$((unreadable + 1))
        echo "round $round: data file unreadable: $result"
        cp "$work/petariko.dat" "$work/unreadable-$round.dat"
        continue
    fi
    after=$(text_of "$x")
    typed=$(cat "$typed_file")
    case "$after" in
        "$before"*) gained=$((${#after} - ${#before})) ;;
        *) gained=0; echo "round $round: the note's text changed otherwise: '$before' -> '$after'" ;;
    esac
    lost=$((${#typed} - gained))
    ((lost < 0)) && lost=0
    total_typed=$((total_typed + ${#typed}))
    total_lost=$((total_lost + lost))
    ((lost > most_lost)) && most_lost=$lost
    leftovers=$(find "$work" -maxdepth 1 -name 'petariko.*.tmp-*' | wc -l)
    echo "round $round: typed ${#typed}, lost $lost, temporaries left $leftovers"
done
echo "soak: rounds $rounds, unreadable data files $unreadable, typed $total_typed," \
    "lost $total_lost, most lost in a round $most_lost"
[ "$unreadable" -eq 0 ]
