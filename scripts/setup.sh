#!/usr/bin/env bash
# Installs the missing Debian packages of both lists (the program's and the tests'), then
# configures and builds everything into build/: the program, the tests and the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/setup_lib.sh
source scripts/setup_lib.sh

mapfile -t missing < <(missing_packages scripts/packages-run.txt scripts/packages-test.txt)
if ((${#missing[@]})); then
    sudo=$(root_prefix "${missing[@]}")
    echo "Installing: ${missing[*]}"
    apt_install "$sudo" "${missing[@]}"
fi

configure_build -DPETARIKO_TESTS=ON >/dev/null
cmake --build build --parallel
