#!/usr/bin/env bash
# Sets everything up and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
PETARIKO_WERROR=ON bash scripts/setup.sh
(cd build && ctest --output-on-failure --parallel "$(nproc)" "$@")
# A few seconds of each fuzz target; the long runs are scripts/fuzz.sh with a longer time.
bash scripts/fuzz.sh "${FUZZ_SMOKE_SECONDS:-3}"
