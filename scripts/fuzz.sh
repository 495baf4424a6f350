#!/usr/bin/env bash
# Builds the fuzz targets (clang++, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each
# for a while, printing its executions and findings.
#   scripts/fuzz.sh [seconds per target] [target ...]   (default 5 seconds, every target)
#   FUZZ_RUNS=10000000 scripts/fuzz.sh 0 data_file      (a number of executions instead of a time;
#                                                       with a time above 0, whichever comes first)
#   FUZZ_JOBS=2 runs that many targets at once.
#   FUZZ_MAX_LEN=2000000 lets inputs grow to that many bytes (default 16384); the long_lines
#   target reaches lines of a megabyte from small inputs either way.
# Inputs that break a target are kept in build-fuzz/findings/ (FUZZ_OUT names another folder);
# the script fails when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(data_file history_file ini_file long_lines number_fields text_decoding)
out=${FUZZ_OUT:-build-fuzz}

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is missing (scripts/packages-test.txt lists it)" >&2
    exit 1
fi
cmake -S fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j4 >/dev/null

run_one() {
    local target=$1
    local corpus=$out/corpus/$target findings=$out/findings
    mkdir -p "$corpus" "$findings"
    local limit=(-max_total_time="$seconds")
    # With a number of executions, a time above 0 still caps the run.
    [ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS" -max_total_time="$seconds")
    local log=$out/$target.log
    set +e
    "$out/${target}_fuzz" "${limit[@]}" -print_final_stats=1 -max_len="${FUZZ_MAX_LEN:-16384}" -rss_limit_mb=2048 \
        -timeout=10 -artifact_prefix="$findings/$target-" "$corpus" "fuzz/seeds/$target" \
        >"$log" 2>&1
    local status=$?
    set -e
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    local found
    found=$(find "$findings" -name "$target-*" | wc -l)
    printf '%-14s executions %-10s findings %s%s\n' "$target" "${runs:-?}" "$found" \
        "$([ "$status" -ne 0 ] && echo " (exit $status, see $log)")"
    [ "$status" -eq 0 ] && [ "$found" -eq 0 ]
}

jobs=${FUZZ_JOBS:-1}
failed=0
pids=()
for target in "${targets[@]}"; do
    run_one "$target" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
exit $failed
