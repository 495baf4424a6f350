#!/usr/bin/env bash
# The built program with its data file on a real file system that is full: typing is saved in
# vain, the user is told once by a notice that leaves the keyboard in the note, the data file stays
# byte for byte as it was, and once there is room again the program's next try writes what was
# typed. Needs a small tmpfs mount: as root, or in a user
# and mount namespace of its own; skipped (exit 77) where the machine allows neither.
# Usage: full_disk_e2e.sh path/to/petariko
set -euo pipefail

if [ -z "${PETARIKO_IN_NAMESPACE:-}" ] && [ "$(id -u)" -ne 0 ]; then
    if unshare -rm true 2>/dev/null; then
        PETARIKO_IN_NAMESPACE=1 exec unshare -rm -- bash "$0" "$@"
    fi
    echo "full disk e2e: skipped, this machine allows no tmpfs mount here"
    exit 77
fi

program=$(readlink -f "$1")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

disk="$work/disk"
mkdir "$disk"
if ! mount -t tmpfs -o size=64k,mode=0700 tmpfs "$disk" 2>"$work/mount.log"; then
    echo "full disk e2e: skipped, no tmpfs mount: $(cat "$work/mount.log")"
    exit 77
fi
unmount() { umount -l "$disk" 2>/dev/null || true; }
trap 'unmount; e2e_cleanup' EXIT

start_xvfb 1024x768x24

printf '[DataFile]\r\nPath=%s\r\n[Style]\r\nSplash=0\r\n' "$disk/petariko.dat" >"$work/petariko.INI"
printf '%s\r\n' 1 1 'full disk' ' 100 100 200  80' ' 8454143       0 10' 'System' '       0' \
    >"$disk/petariko.dat"
cp "$disk/petariko.dat" "$work/before.dat"
# Fill what is left of the file system.
dd if=/dev/zero of="$disk/filler" bs=1k count=1024 2>/dev/null || true

export XDG_CACHE_HOME="$work/cache"
start_program 1
note=$(note_windows)
# The message boxes: the program's dialog windows (the title window is a tool window).
boxes() { dialog_windows "$pid" | wc -l; }
# The notices: the program's windows of the tooltip type, which no window manager activates.
notices() { windows_of_type "$pid" TOOLTIP; }
told() { [ "$(notices | wc -l)" -gt 0 ]; }
no_notice() { [ "$(notices | wc -l)" -eq 0 ]; }

xdotool windowfocus --sync "$note"
xdotool mousemove --sync 200 140 click 1
xdotool type --delay 30 " typed"
wait_for 60 told || fail "the full disk was not reported"
grep -q 'ディスクに空きがありません' "$work/program.log" || fail "the reason is not given"
cmp -s "$disk/petariko.dat" "$work/before.dat" || fail "the data file changed on the full disk"
[ "$(notices | wc -l)" -eq 1 ] || fail "told $(notices | wc -l) times"
[ "$(boxes)" -eq 0 ] || fail "an autosave opened a box"
has_focus "$note" || fail "the notice took the keyboard"

# More changes while the disk stays full: the same failure is not told again. The notice closes
# by itself; the keys typed meanwhile go on reaching the note.
wait_for 150 no_notice || fail "the notice did not close by itself"
failures() { grep -c 'ディスクに空きがありません' "$work/program.log" || true; }
before_more=$(failures)
xdotool type --delay 30 " more"
failed_again() { [ "$(failures)" -gt "$before_more" ]; }
wait_for 60 failed_again || fail "the second save did not fail"
# A box would be modal: the note's menu opens only when none is shown.
xdotool mousemove --window "$note" 100 40 click 3
wait_for 50 menu_at_pointer "$pid" || fail "the same failure was told again: $(boxes) boxes"
xdotool key Escape
wait_for 50 no_popups "$pid" || fail "the menu did not close"
[ "$(boxes)" -eq 0 ] || fail "the same failure was told again"
no_notice || fail "the same failure was told again"
cmp -s "$disk/petariko.dat" "$work/before.dat" || fail "the data file changed on the full disk"
[ "$(ls "$disk")" = "$(printf 'filler\npetariko.dat')" ] || fail "left behind: $(ls "$disk")"

# Room again: the program tries again by itself and writes what was typed.
rm "$disk/filler"
typing_saved() { grep -q 'full disk typed more' "$disk/petariko.dat"; }
wait_for 100 typing_saved || fail "the typing was not saved once there was room: $(cat -A "$disk/petariko.dat")"

# The disk full again at exit: the notes go to a rescue file in the cache folder, named in the
# message, and the user may try again; once there is room, 再試行 saves them and the program ends.
dd if=/dev/zero of="$disk/filler" bs=1k count=1024 2>/dev/null || true
xdotool type --delay 30 " last"
wait_for 60 told || fail "the new failure was not told"
kill -TERM "$pid"
asked() { [ "$(boxes)" -gt 0 ]; }
wait_for 100 asked || fail "the exit save on a full disk asked nothing"
rescue=$(find "$work/cache/petariko" -name 'petariko-rescue-*.dat' 2>/dev/null | head -1)
[ -n "$rescue" ] && grep -q 'full disk typed more last' "$rescue" || fail "no rescue file with the typing"
grep -qF "$rescue" "$work/program.log" || fail "the rescue file is not named"
rm "$disk/filler"
answer_box "$(dialog_windows "$pid" | head -1)" || fail "the question did not close"
wait_for 100 gone "$pid" || fail "the program did not end after the exit save"
e2e_untrack "$pid"
grep -q 'full disk typed more last' "$disk/petariko.dat" || fail "the typing was lost: $(cat -A "$disk/petariko.dat")"
[ ! -e "$rescue" ] || fail "the rescue file stayed after the save"

echo "full disk e2e: ok"
