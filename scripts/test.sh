#!/usr/bin/env bash
# Sets everything up and runs every test: the program's packages and the tests' (both lists),
# the same build as run.sh's in build/ with the tests added, the test suite, and a few seconds
# of each fuzz target; then the Debian package in a fresh Debian 12 system.
set -euo pipefail
cd "$(dirname "$0")/.."
PETARIKO_WERROR=ON bash scripts/setup.sh
(cd build && ctest --output-on-failure --parallel "$(nproc)" "$@")
# A few seconds of each fuzz target; the long runs are scripts/fuzz.sh with a longer time.
bash scripts/fuzz.sh "${FUZZ_SMOKE_SECONDS:-3}"
# Last, as it takes a minute or two: the Debian package installed, started and removed in a
# fresh Debian 12 system (skipped, exit code 77, where none can be made).
bash scripts/package.sh
status=0
bash tests/package/debian12_install.sh build/petariko_*.deb || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || exit "$status"
