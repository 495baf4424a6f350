#!/usr/bin/env bash
# Two copies of the built program, each in a folder and on an X server of its own, share one data
# file (two users on a network folder). Both type at once, into different notes: the file ends
# with both typings, each copy takes in the other's, copies at rest write nothing, and the exit
# saves keep both.
# Usage: two_copies_e2e.sh path/to/petariko
set -euo pipefail

program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"
# shellcheck source=tests/e2e/sides.sh
source "$here/sides.sh"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY XDG_SESSION_TYPE

mkdir "$work/shared"
data="$work/shared/notes.dat"
printf '%s\r\n' 2 \
    1 'one' '  40  50 220  90' ' 8454143       0 10' 'System' '       0' \
    1 'two' ' 400  50 220  90' ' 8454143       0 10' 'System' '       0' \
    >"$data"

side_start a "$program" "$data"
side_start b "$program" "$data"
wait_for 200 side_note_count a 2 || fail "side a did not show the two notes"
wait_for 200 side_note_count b 2 || fail "side b did not show the two notes"

# Both type before either autosave has run.
side_type a "40 50" " alpha"
side_type b "400 50" " beta"

both() { [ "$(note_texts "$data")" = "$(printf '%s\n' 'one alpha' 'two beta')" ]; }
wait_for 150 both || fail "the file does not hold both typings: $(note_texts "$data" | tr '\n' '|')"

# At rest: nothing more is written, by either copy.
stamp() { stat -c '%i %Y %s' "$data"; }
rested=$(stamp)
changed() { [ "$(stamp)" != "$rested" ]; }
if wait_for 50 changed; then
    fail "a copy at rest wrote the file again"
fi

# Each copy shows the other's typing: a further key on each keeps all of it.
side_type a "400 50" "!"
wait_for 100 grep -q 'two beta!' "$data" || fail "side a did not show side b's typing"
side_type b "40 50" "?"
wait_for 100 grep -q 'one alpha?' "$data" || fail "side b did not show side a's typing"

side_stop a
side_stop b
[ "$(note_texts "$data")" = "$(printf '%s\n' 'one alpha?' 'two beta!')" ] ||
    fail "after both exit saves: $(note_texts "$data" | tr '\n' '|')"
echo "two copies on one data file: both typings kept"
