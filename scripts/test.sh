#!/usr/bin/env bash
# Sets everything up and runs every test: the program's packages and the tests' (both lists),
# the same build as run.sh's in build/ with the tests added, the test suite, a few seconds of
# each fuzz target, then the Debian package: made, checked by lintian, and installed, started
# and removed in a fresh Debian 12 system. One line a step; the whole output goes to
# build/test.log. A failing step shows the end of its output (for the test suite, the failing
# tests' output), and the steps after it do not run. A summary names each step's outcome; the
# exit status is 1 when any step failed. Arguments go to ctest (e.g. -R NAME).
set -uo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/setup_lib.sh
source scripts/setup_lib.sh

log=build/test.log
mkdir -p build
: >"$log"
export PETARIKO_WERROR=ON

# The end of a step's output, from line $1 of the log.
tail_of_step() {
    echo "The last 20 lines of its output (all of it in $log):"
    sed -n "$1,\$p" "$log" | tail -n 20
}

# The failing tests of the suite's output from line $1 of the log: each one's own output (its
# last 40 lines), then ctest's list of them.
failing_tests() {
    sed -n "$1,\$p" "$log" | awk '
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
            flush()
            keep = $0 !~ / Passed / && $0 !~ /\*\*\*Not Run/ && $0 !~ /\*\*\*Skipped/ && $0 !~ / Skipped /
            n = 0
            if (keep) head = $0
            next
        }
        /^ *Start +[0-9]+: / || /tests passed, / { flush(); keep = 0; next }
        keep { lines[n++] = $0 }
        /^The following tests FAILED:/ { listing = 1 }
        listing && !/^Errors while running CTest/ { list = list $0 "\n" }
        function flush(   i, from) {
            if (!keep) return
            print head
            from = n > 40 ? n - 40 : 0
            if (from > 0) print "    [... " from " lines before, in the log]"
            for (i = from; i < n; i++) print "    " lines[i]
            keep = 0
        }
        END { flush(); printf "%s", list }'
}

# Runs a step with its output in the log: "what ... done (N s)", "skipped: why" (exit code 77)
# or "failed" and what $2 shows of it. Returns the step's status.
attempt() {
    local what=$1 detail=$2 start=$SECONDS from status=0
    shift 2
    from=$(($(wc -l <"$log") + 1))
    printf '%s ... ' "$what"
    echo "=== $what" >>"$log"
    "$@" >>"$log" 2>&1 || status=$?
    case $status in
    0) echo "done ($((SECONDS - start)) s)" ;;
    77) echo "skipped: $(sed -n "$from,\$p" "$log" | sed -n 's/^SKIPPED: //ip' | head -1)" ;;
    *)
        echo "failed ($((SECONDS - start)) s)"
        "$detail" "$from"
        ;;
    esac
    return "$status"
}

steps=() outcomes=()
stopped=""
# Runs a step, unless one before it failed, and notes its outcome for the summary.
run() {
    local name=$1 status=0
    shift
    steps+=("$name")
    if [[ -n $stopped ]]; then
        outcomes+=("not run")
        return
    fi
    "$@" || status=$?
    case $status in
    0) outcomes+=(passed) ;;
    77) outcomes+=(skipped) ;;
    *)
        outcomes+=(failed)
        stopped=1
        ;;
    esac
}

# install_missing_packages ends its shell on a failure, so it gets a shell of its own.
packages() { (install_missing_packages scripts/packages-run.txt scripts/packages-test.txt); }
build() {
    attempt "Configuring build/" tail_of_step configure_build -DPETARIKO_TESTS=ON &&
        attempt "Building the program, the tests and the benchmarks" tail_of_step \
            cmake --build build --parallel
}
suite() {
    attempt "Running the test suite" failing_tests \
        bash -c 'cd build && ctest --output-on-failure --parallel "$(nproc)" -LE open "$@"' ctest "$@"
}
fuzz() {
    attempt "Fuzzing each target for ${FUZZ_SMOKE_SECONDS:-3} s" tail_of_step \
        bash scripts/fuzz.sh "${FUZZ_SMOKE_SECONDS:-3}"
}
package() {
    attempt "Making the Debian package" tail_of_step bash scripts/package.sh
}
lintian_check() {
    attempt "Checking the package with lintian" tail_of_step \
        bash tests/package/lintian.sh build/petariko_*.deb
}
# Last, as it takes a minute or two; skipped where no Debian 12 system can be made.
fresh_install() {
    attempt "Installing it in a fresh Debian 12 system" tail_of_step \
        bash tests/package/debian12_install.sh build/petariko_*.deb
}

echo "ペタリコ for Windows: every test; the log of this run is $log"
run "Debian packages" packages
run "Build" build
run "Test suite" suite "$@"
run "Fuzzing" fuzz
run "Debian package" package
run "lintian" lintian_check
run "Fresh Debian 12 install" fresh_install

echo ""
echo "Summary:"
failed=0
for i in "${!steps[@]}"; do
    printf '  %-26s %s\n' "${steps[i]}" "${outcomes[i]}"
    [[ ${outcomes[i]} != failed ]] || failed=1
done
exit "$failed"
