#!/usr/bin/env bash
# Sets up and starts the program: installs the missing packages of scripts/packages-run.txt,
# checks that the display answers, builds the program into build/, installs it into build/prefix
# and starts that copy, which keeps its notes in the user's data folder and its settings in the
# user's config folder, where a rebuild or a fresh clone cannot touch them. One line a step; the
# output of apt and of the build goes to build/run.log.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/setup_lib.sh
source scripts/setup_lib.sh

root=$PWD
log=build/run.log
prefix=$root/build/prefix
mkdir -p build
: >"$log"

# A folder of the user's for this program; a relative XDG folder counts as unset, as the program
# has it.
xdg_folder() {
    if [[ ${1:-} == /* ]]; then echo "$1/petariko"; else echo "$HOME/$2/petariko"; fi
}
data_folder=$(xdg_folder "${XDG_DATA_HOME:-}" .local/share)
config_folder=$(xdg_folder "${XDG_CONFIG_HOME:-}" .config)

# Asks the display before minutes of building; the probe prints the program's own line when no
# display answers. It needs the compiler and the xcb headers, so before the packages are
# installed it can only run where those are there already.
probe=build/display_check
display_checked=""
check_display() {
    if [[ ! -x $probe || scripts/display_check.cpp -nt $probe || src/core/start_up.cpp -nt $probe ||
        src/core/start_up.h -nt $probe ]]; then
        echo "=== Compiling the display check" >>"$log"
        g++ -std=c++20 -O1 -Wall -Wextra -Isrc scripts/display_check.cpp src/core/start_up.cpp \
            -lxcb -o "$probe" >>"$log" 2>&1 || {
            echo "The display check does not compile; the last 20 lines of $log:"
            tail -n 20 "$log"
            exit 1
        }
    fi
    "$probe" || exit 1
    echo "Display ${DISPLAY:-${WAYLAND_DISPLAY:-}} answers"
    display_checked=1
}
can_check_display() { command -v g++ >/dev/null && [[ -e /usr/include/xcb/xcb.h ]]; }

echo "ペタリコ for Windows: building in build/, the log of this run is $log"
# The display check is cheap: before any install where it can be compiled already.
if [[ -n $(missing_packages scripts/packages-run.txt) ]] && can_check_display; then
    check_display
fi
install_missing_packages scripts/packages-run.txt
[[ -n $display_checked ]] || check_display

step "Configuring build/" configure_build
what="Building the program"
[[ -x build/petariko ]] || what="$what (the first build takes a few minutes)"
step "$what" cmake --build build --target petariko petariko_icons
step "Installing it into build/prefix" cmake --install build --prefix "$prefix"

# Earlier versions of this script ran build/petariko, which kept its files beside itself in
# build/. They move to where this copy keeps them, never over a file that is there.
move_left_in_build() {
    local ext from folder to kept
    for ext in dat bak LOG lbk INI; do
        from=build/petariko.$ext
        [[ -f $from ]] || continue
        folder=$data_folder
        [[ $ext != INI ]] || folder=$config_folder
        (umask 077 && mkdir -p "$folder")
        to=$folder/petariko.$ext
        if [[ ! -e $to ]]; then
            mv -n "$from" "$to"
            [[ ! -e $from ]] || { echo "Could not move $from to $to" >&2; exit 1; }
            echo "Moved $from, kept by earlier runs, to $to"
        elif cmp -s "$from" "$to"; then
            rm "$from"
            echo "Removed $from, the same as $to"
        else
            kept=$folder/petariko-from-build-$(date +%Y%m%d-%H%M%S).$ext
            mv -n "$from" "$kept"
            [[ ! -e $from ]] || { echo "Could not move $from to $kept" >&2; exit 1; }
            echo "Kept both: $from differs from $to, which stays in use; it is now $kept"
        fi
    done
}
if compgen -G 'build/petariko.*' >/dev/null; then
    # A copy still running from build/ holds its folder's lock and would write there again.
    if [[ -e build/.petariko.lock ]] && ! flock -n build/.petariko.lock true; then
        echo "build/petariko, started by an earlier run, still runs with its notes in build/." >&2
        echo "End it (close its title window), then run this script again." >&2
        exit 1
    fi
    move_left_in_build
fi

# A login start that an earlier run set up names build/petariko; it now starts this copy.
autostart=$(dirname "$config_folder")/autostart/petariko.desktop
if [[ -f $autostart ]] && grep -qF "$root/build/petariko" "$autostart"; then
    old=$root/build/petariko new=$prefix/bin/petariko awk '
        { i = index($0, ENVIRON["old"]) }
        i && substr($0, i + length(ENVIRON["old"]), 1) !~ /[A-Za-z0-9_.\/-]/ {
            $0 = substr($0, 1, i - 1) ENVIRON["new"] substr($0, i + length(ENVIRON["old"]))
        }
        { print }' "$autostart" >"$autostart.new"
    if cmp -s "$autostart.new" "$autostart"; then
        rm "$autostart.new"
    else
        mv "$autostart.new" "$autostart"
        echo "The login start now starts build/prefix/bin/petariko"
    fi
fi

echo "Notes and history: $data_folder; settings: $config_folder/petariko.INI"
echo "Starting build/prefix/bin/petariko"
exec "$prefix/bin/petariko"
