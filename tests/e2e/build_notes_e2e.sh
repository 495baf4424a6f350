#!/usr/bin/env bash
# What earlier versions of scripts/run.sh left in build/ moves to the user's folders once and is
# never lost: a file moves where none is, an equal one is dropped, a different one is kept under
# a name of its own; nothing moves while a copy still runs from build/; a login start that names
# build/petariko is pointed at the new copy, and one that names another program is left alone.
# Usage: build_notes_e2e.sh [program] (the program is not needed)
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"
# shellcheck source=scripts/build_notes.sh
source "$here/../../scripts/build_notes.sh"

build=$work/build data=$work/data/petariko config=$work/config/petariko
mkdir -p "$build" "$data"
printf 'old notes' >"$build/petariko.dat"
printf 'same history' >"$build/petariko.LOG"
printf '[Style]' >"$build/petariko.INI"
printf 'new notes' >"$data/petariko.dat"
printf 'same history' >"$data/petariko.LOG"
printf 'other file' >"$build/petariko.txt"

# A copy still running from build/ holds the folder's lock: nothing moves.
: >"$build/.petariko.lock"
exec 9<"$build/.petariko.lock"
flock -n 9 || fail "the lock was not taken"
status=0
move_notes_out_of_build "$build" "$data" "$config" >"$work/refused.out" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "moved while a copy runs from build/"
grep -q 'still runs' "$work/refused.out" || fail "no word about the running copy: $(cat "$work/refused.out")"
[ -f "$build/petariko.dat" ] && [ -f "$build/petariko.INI" ] || fail "files moved anyway"
exec 9<&-

move_notes_out_of_build "$build" "$data" "$config" >"$work/moved.out" || fail "the move failed"
[ "$(cat "$data/petariko.dat")" = "new notes" ] || fail "the notes in use were written over"
kept=$(find "$data" -name 'petariko-from-build-*.dat')
[ "$(cat "$kept")" = "old notes" ] || fail "the notes from build/ were not kept: $(ls "$data")"
grep -q "^Kept both: $build/petariko.dat" "$work/moved.out" || fail "keeping both was not told"
[ "$(cat "$data/petariko.LOG")" = "same history" ] || fail "the history changed"
grep -q "^Removed $build/petariko.LOG" "$work/moved.out" || fail "dropping the equal history was not told"
[ "$(cat "$config/petariko.INI")" = "[Style]" ] || fail "the settings did not reach the config folder"
grep -q "^Moved $build/petariko.INI" "$work/moved.out" || fail "the settings move was not told"
[ "$(stat -c %a "$config")" = 700 ] || fail "the config folder is not private"
[ -z "$(find "$build" -name 'petariko.dat' -o -name 'petariko.LOG' -o -name 'petariko.INI')" ] ||
    fail "files left in build/: $(ls "$build")"
[ -f "$build/petariko.txt" ] || fail "a file that is no note was moved"
[ "$(wc -l <"$work/moved.out")" -eq 3 ] || fail "not one line a file: $(cat "$work/moved.out")"

# A second run finds nothing to do.
move_notes_out_of_build "$build" "$data" "$config" >"$work/again.out" || fail "the second run failed"
[ ! -s "$work/again.out" ] || fail "the second run said: $(cat "$work/again.out")"

entry=$work/petariko.desktop
printf '[Desktop Entry]\nType=Application\nExec=/src/p/build/petariko\n' >"$entry"
repoint_login_start "$entry" /src/p/build/petariko /src/p/build/prefix/bin/petariko >"$work/login.out"
grep -qx 'Exec=/src/p/build/prefix/bin/petariko' "$entry" || fail "login start: $(cat "$entry")"
grep -q 'now starts' "$work/login.out" || fail "the new login start was not told"
printf '[Desktop Entry]\nExec=/src/p/build/petariko_traced\n' >"$entry"
repoint_login_start "$entry" /src/p/build/petariko /src/p/build/prefix/bin/petariko >"$work/other.out"
grep -qx 'Exec=/src/p/build/petariko_traced' "$entry" || fail "another program was repointed"
[ ! -s "$work/other.out" ] && [ ! -e "$entry.new" ] || fail "something was said or left for another program"

echo "build notes e2e: ok"
