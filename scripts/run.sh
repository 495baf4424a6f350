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
# shellcheck source=scripts/build_notes.sh
source scripts/build_notes.sh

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
        compile_display_check "$probe" >>"$log" 2>&1 || {
            echo "The display check does not compile; the last 20 lines of $log:"
            tail -n 20 "$log"
            exit 1
        }
    fi
    if ! "$probe"; then
        [[ -z ${DISPLAY:-} ]] || echo "(the display $DISPLAY does not answer)" >&2
        exit 1
    fi
    echo "Display ${DISPLAY:-${WAYLAND_DISPLAY:-}} answers"
    display_checked=1
}
can_check_display() { command -v g++ >/dev/null && [[ -e /usr/include/xcb/xcb.h ]]; }

echo "ペタリコ for Windows: building in build/, the log of this run is $log"
# Without a display named, or with nothing listening there, nothing is worth installing.
display_named_and_listening || exit 1
# The display check is cheap: before any install where it can be compiled already.
if [[ -n $(missing_packages scripts/packages-run.txt) ]] && can_check_display; then
    check_display
fi
install_missing_packages scripts/packages-run.txt
[[ -n $display_checked ]] || check_display

step "Configuring build/" configure_build
what="Building the program"
[[ -x build/petariko ]] || what="$what (the first build takes a few minutes)"
step "$what" cmake --build build --target petariko petariko_files
step "Installing it into build/prefix" cmake --install build --prefix "$prefix"

move_notes_out_of_build build "$data_folder" "$config_folder"
repoint_login_start "$(dirname "$config_folder")/autostart/petariko.desktop" \
    "$root/build/petariko" "$prefix/bin/petariko"

echo "Notes and history: $data_folder; settings: $config_folder/petariko.INI"
echo "Starting build/prefix/bin/petariko"
exec "$prefix/bin/petariko"
