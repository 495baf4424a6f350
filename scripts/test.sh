#!/usr/bin/env bash
# Sets everything up and runs every test: the program's packages and the tests' (both lists),
# the same build as run.sh's in build/ with the tests added, the test suite, and a few seconds
# of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
PETARIKO_WERROR=ON bash scripts/setup.sh
(cd build && ctest --output-on-failure --parallel "$(nproc)" "$@")
# A few seconds of each fuzz target; the long runs are scripts/fuzz.sh with a longer time.
bash scripts/fuzz.sh "${FUZZ_SMOKE_SECONDS:-3}"
