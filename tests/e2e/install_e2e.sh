#!/usr/bin/env bash
# Installs the built program into a temporary prefix and starts the installed copy: the program,
# its desktop entry, icons, man page and AppStream metadata are there and valid, --version and --help need no display, and the
# installed copy keeps its notes in the user's data folder, never beside itself; without a locale
# its window names are still right for older X tools.
# Usage: install_e2e.sh path/to/build/petariko
set -euo pipefail

program=$(readlink -f "$1")
build=$(dirname "$program")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install failed"

metainfo=share/metainfo/io.github.petariko.metainfo.xml
for file in bin/petariko share/applications/petariko.desktop share/man/man1/petariko.1.gz \
    share/icons/hicolor/scalable/apps/petariko.svg "$metainfo"; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/petariko" ] || fail "the installed program cannot be run"
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/petariko.png"
    [ -f "$png" ] || fail "no ${size} px icon"
    [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "icon $png is not ${size} px"
done
desktop-file-validate "$prefix/share/applications/petariko.desktop" >"$work/validate.log" 2>&1 ||
    fail "the desktop entry does not validate: $(cat "$work/validate.log")"
grep -q '^Categories=Utility;$' "$prefix/share/applications/petariko.desktop" || fail "categories"
# The launcher's menu offers a new note and the note list, each through the running program.
entry="$prefix/share/applications/petariko.desktop"
grep -q '^Actions=new-note;note-list;$' "$entry" || fail "the desktop entry lists no actions"
for action in 'new-note|New Note|petariko --new' 'note-list|Note List|petariko --list-window'; do
    IFS='|' read -r id name exec <<<"$action"
    sed -n "/^\[Desktop Action $id\]$/,/^\[/p" "$entry" >"$work/action.txt"
    grep -qx "Name\[en\]=$name" "$work/action.txt" || fail "action $id has no English name"
    grep -qx "Exec=$exec" "$work/action.txt" || fail "action $id does not run '$exec'"
done
appstreamcli validate --no-net "$prefix/$metainfo" >"$work/metainfo.log" 2>&1 ||
    fail "the AppStream metadata does not validate: $(cat "$work/metainfo.log")"
grep -qF '<launchable type="desktop-id">petariko.desktop</launchable>' "$prefix/$metainfo" ||
    fail "the metadata names no desktop entry"
zcat "$prefix/share/man/man1/petariko.1.gz" | grep -q 'version' || fail "the man page names no options"

# Without any display: print and end.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/petariko" --version) ||
    fail "--version failed"
[[ "$version" == "ペタリコ for Windows "[0-9]* ]] || fail "--version printed: $version"
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/petariko" --help | grep -q -- '--version' ||
    fail "--help names no --version"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/petariko" \
    >"$work/nodisplay.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "started without a display"
grep -q 'needs a graphical desktop session' "$work/nodisplay.log" ||
    fail "no word about the missing session: $(cat "$work/nodisplay.log")"
[ "$(wc -l <"$work/nodisplay.log")" -eq 1 ] || fail "more than one line: $(cat "$work/nodisplay.log")"

# The installed copy, even where it could write beside itself (as root), uses the data folder,
# and the config folder for its settings: the settings file an older version kept in the data
# folder moves there, with a message.
start_xvfb 800x600x24

export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
mkdir -p "$XDG_DATA_HOME/petariko"
# An unknown option is refused in one line, before any window, with status 2.
status=0
timeout 20 "$prefix/bin/petariko" --no-such-option >"$work/unknown.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown option gave status $status"
[ "$(wc -l <"$work/unknown.log")" -eq 1 ] && grep -q -- '--no-such-option.*--help' "$work/unknown.log" ||
    fail "the unknown option was not named: $(cat "$work/unknown.log")"

printf '[Style]\r\nSplash=0\r\n' >"$XDG_DATA_HOME/petariko/petariko.INI"
# Started as on a minimal system, with no locale named: window names still reach older X tools.
env -u LC_ALL -u LC_CTYPE -u LANG "$prefix/bin/petariko" >"$work/installed.log" 2>&1 &
pid=$!
e2e_track "$pid"
box_shown() { [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]; }
wait_for 200 box_shown || fail "no message about the moved settings file"
answer_box "$(xdotool search --onlyvisible --pid "$pid" | head -1)" || fail "the message did not close"
grep -qF "設定ファイルを $XDG_DATA_HOME/petariko/petariko.INI から $XDG_CONFIG_HOME/petariko/petariko.INI に移しました。" \
    "$work/installed.log" || fail "the move was not told"
[ "$(cat "$XDG_CONFIG_HOME/petariko/petariko.INI")" = "$(printf '[Style]\r\nSplash=0\r\n')" ] ||
    fail "the settings file did not reach the config folder"
[ ! -e "$XDG_DATA_HOME/petariko/petariko.INI" ] || fail "the settings file is still in the data folder"
one_note() { [ "$(note_windows | wc -l)" -eq 1 ]; }
wait_for 200 one_note || fail "the installed copy showed no note"
wm_name=$(xprop -id "$(note_windows | head -1)" WM_NAME)
[ "$wm_name" = 'WM_NAME(COMPOUND_TEXT) = "ペタリコ for Windows "' ] ||
    [ "$wm_name" = 'WM_NAME(UTF8_STRING) = "ペタリコ for Windows "' ] || fail "window name: $wm_name"
kill -TERM "$pid"
wait_for 100 gone "$pid" || fail "SIGTERM did not end the installed copy"
e2e_untrack "$pid"
[ -f "$XDG_DATA_HOME/petariko/petariko.dat" ] || fail "no data file in the user's data folder"
[ -z "$(find "$prefix/bin" -name 'petariko.*')" ] || fail "files beside the installed program"

echo "install e2e: ok"
