# shellcheck shell=bash
# What the end-to-end tests of notes through a real Syncthing share: the common helpers, the
# service and the sides, on X11 in a UTF-8 locale. Source it after setting $program.
sync_here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/e2e/lib.sh
source "$sync_here/lib.sh"
# shellcheck source=tests/e2e/syncthing.sh
source "$sync_here/syncthing.sh"
# shellcheck source=tests/e2e/sides.sh
source "$sync_here/sides.sh"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
