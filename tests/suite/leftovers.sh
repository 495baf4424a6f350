#!/usr/bin/env bash
# What the test suite must not leave behind, checked around the whole suite (a ctest fixture):
#   leftovers.sh before <suite id> <state file>   notes the real home's files of the program
#   leftovers.sh after <suite id> <state file>    fails when any of them changed or a new one
#                                                 appeared, or when a process that a test
#                                                 started is still running
set -euo pipefail
mode=$1 suite=$2 state=$3

# The program's folders in the real home, and the login start.
real_home_files() {
    local folder
    for folder in "${XDG_DATA_HOME:-$HOME/.local/share}/petariko" \
        "${XDG_CONFIG_HOME:-$HOME/.config}/petariko" "${XDG_CACHE_HOME:-$HOME/.cache}/petariko" \
        "${XDG_STATE_HOME:-$HOME/.local/state}/petariko" \
        "${XDG_CONFIG_HOME:-$HOME/.config}/autostart/petariko.desktop"; do
        [ -e "$folder" ] || continue
        find "$folder" -printf '%p %s %T@\n'
    done | sort
}

# The processes that carry the suite's mark (private_home.sh gives it to every test).
marked_processes() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "PETARIKO_TEST_SUITE=$suite"; then
            echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
        fi
    done
}

case $mode in
before)
    real_home_files >"$state"
    ;;
after)
    status=0
    if ! changes=$(real_home_files | diff "$state" - | grep '^[<>]'); then
        :
    else
        echo "The tests changed the real home's files of the program (or a copy of the program"
        echo "running beside the suite did):"
        echo "$changes"
        status=1
    fi
    # A process that is being ended is given a few seconds.
    for _ in $(seq 50); do
        left=$(marked_processes)
        [ -n "$left" ] || break
        sleep 0.1
    done
    if [ -n "$left" ]; then
        echo "Processes that the tests started are still running:"
        echo "$left"
        status=1
    fi
    exit "$status"
    ;;
*)
    echo "usage: leftovers.sh before|after <suite id> <state file>" >&2
    exit 2
    ;;
esac
