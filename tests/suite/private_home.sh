#!/usr/bin/env bash
# Runs a test in a home folder of its own, with every XDG folder inside it, so that no test
# reads or writes the real user's notes, settings, cache or login start; the folder goes when
# the test ends. Every process the test starts carries PETARIKO_TEST_SUITE, by which
# leftovers.sh finds any that outlive the suite.
# Usage: private_home.sh <suite id> <command> [argument ...]
set -euo pipefail
export PETARIKO_TEST_SUITE=$1
shift
home=$(mktemp -d "${TMPDIR:-/tmp}/petariko-test-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME=$home
export XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config
export XDG_CACHE_HOME=$home/.cache XDG_STATE_HOME=$home/.local/state
export XDG_RUNTIME_DIR=$home/.runtime
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
status=0
"$@" || status=$?
exit "$status"
