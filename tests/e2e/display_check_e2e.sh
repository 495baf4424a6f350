#!/usr/bin/env bash
# The display check that scripts/run.sh makes before it builds: a display that answers passes,
# one that is named but does not answer and none at all fail with the program's own single line,
# and a platform the user chose that needs no server passes without asking one.
# Usage: display_check_e2e.sh [program] (the program is not needed)
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"
# shellcheck source=scripts/setup_lib.sh
source "$here/../../scripts/setup_lib.sh"

probe=$work/display_check
(cd "$here/../.." && compile_display_check "$probe") >"$work/compile.log" 2>&1 ||
    fail "the display check does not compile"
message=$(cd "$here/../.." && sed -n 's/^    "\(ペタリコ for Windows にはデスクトップ環境.*\)"$/\1/p' src/core/start_up.h)
[ -n "$message" ] || fail "the program's message was not found in start_up.h"

start_xvfb 320x240x24
unset QT_QPA_PLATFORM
"$probe" >"$work/answers.out" 2>&1 || fail "a display that answers was refused: $(cat "$work/answers.out")"
[ ! -s "$work/answers.out" ] || fail "the check said something: $(cat "$work/answers.out")"

while IFS='|' read -r what environment; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $environment "$probe" \
        >"$work/refused.out" 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "$what: status $status"
    [ "$(wc -l <"$work/refused.out")" -eq 1 ] && grep -qF "$message" "$work/refused.out" ||
        fail "$what: $(cat "$work/refused.out")"
done <<'CASES'
no display|
a display that does not answer|DISPLAY=:9999
only a Wayland socket, the program asks X11|WAYLAND_DISPLAY=wayland-0
the X11 platform chosen without a display|QT_QPA_PLATFORM=xcb
CASES

env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$probe" ||
    fail "a platform that needs no server was refused"

echo "display check e2e: ok"
