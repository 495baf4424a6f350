#!/usr/bin/env bash
# The setup scripts' shared steps that decide before anything is installed: how apt is run as
# root (root itself, sudo without a password, or the one line to run as root), and whether a
# display is there at all. sudo and id are faked by scripts on PATH; apt-get only notes its
# arguments.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
cd "$here/../.."
# shellcheck source=scripts/setup_lib.sh
source scripts/setup_lib.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mkdir "$work/bin"
# sudo as sudoers answers for each kind of user; a prompt for a password fails, as no one types it.
cat >"$work/bin/sudo" <<'SUDO'
#!/bin/bash
echo "sudo $*" >>"$FAKE_LOG"
case $FAKE_SUDO in
nopasswd)
    # verifypw (the default) asks a password for -v even of a user who needs none.
    [[ $1 == -v || $1 == -nv ]] && { echo "sudo: a password is required" >&2; exit 1; }
    [[ $1 == -n ]] && shift
    [[ $1 == -l ]] && { echo /usr/bin/apt-get; exit 0; }
    exec "$@"
    ;;
password)
    echo "sudo: a password is required" >&2
    exit 1
    ;;
denied)
    [[ $* == *-v* || $* == *-l* ]] && echo "Sorry, user $(whoami) may not run sudo on host." >&2 ||
        echo "sudo: a password is required" >&2
    exit 1
    ;;
esac
SUDO
printf '#!/bin/bash\n[[ $1 == -u ]] && { echo "$FAKE_UID"; exit 0; }\nexec /usr/bin/id "$@"\n' >"$work/bin/id"
printf '#!/bin/bash\necho "apt-get $*" >>"$FAKE_LOG"\n' >"$work/bin/apt-get"
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" FAKE_LOG=$work/calls
missing=petariko-no-such-package

# Runs install_missing_packages as a user of the given kind, stdin a terminal where asked (a
# terminal once passed for a usable sudo); its output in $work/out, the calls in $work/calls.
install_as() {
    local uid=$1 kind=$2 terminal=$3
    : >"$work/calls"
    cat >"$work/install.sh" <<INSTALL
cd '$PWD' && source scripts/setup_lib.sh && log=$work/log && : >"\$log" &&
    install_missing_packages $missing
INSTALL
    if [[ $terminal == terminal ]]; then
        # The terminal's line ends are CR LF.
        local status=0
        FAKE_UID=$uid FAKE_SUDO=$kind script -qec "bash $work/install.sh" /dev/null </dev/null \
            >"$work/raw" 2>&1 || status=$?
        tr -d '\r' <"$work/raw" >"$work/out"
        return "$status"
    else
        FAKE_UID=$uid FAKE_SUDO=$kind bash "$work/install.sh" </dev/null >"$work/out" 2>&1
    fi
}

while IFS='|' read -r what uid kind terminal outcome; do
    status=0
    install_as "$uid" "$kind" "$terminal" || status=$?
    case $outcome in
    installs-as-root)
        [[ $status -eq 0 ]] || fail "$what: status $status: $(cat "$work/out")"
        grep -qx "apt-get install -y -q --no-install-recommends $missing" "$work/calls" ||
            fail "$what: apt-get was not run: $(cat "$work/calls")"
        ! grep -q '^sudo' "$work/calls" || fail "$what: sudo was asked: $(cat "$work/calls")"
        ;;
    installs-through-sudo)
        [[ $status -eq 0 ]] || fail "$what: status $status: $(cat "$work/out")"
        grep -qx "apt-get install -y -q --no-install-recommends $missing" "$work/calls" ||
            fail "$what: apt-get was not run: $(cat "$work/calls")"
        ! grep -q '^sudo -v' "$work/calls" || fail "$what: sudo asked for a password"
        ;;
    root-line)
        [[ $status -ne 0 ]] || fail "$what: it went on"
        grep -q "^    apt-get update && apt-get install -y --no-install-recommends $missing\$" \
            "$work/out" || fail "$what: no line to run as root: $(cat "$work/out")"
        ! grep -q -e '^apt-get' -e 'may not run sudo' -e 'password is required' \
            "$work/calls" "$work/out" || fail "$what: $(cat "$work/calls" "$work/out")"
        ;;
    esac
done <<'CASES'
root|0|denied|no|installs-as-root
sudo without a password, which -v would ask for|1000|nopasswd|no|installs-through-sudo
sudo without a password, at a terminal|1000|nopasswd|terminal|installs-through-sudo
no sudo at all, at a terminal|1000|denied|terminal|root-line
no sudo at all, no terminal|1000|denied|no|root-line
sudo with a password, at a terminal|1000|password|terminal|root-line
CASES

# No display: said at once, with the reason, before anything is installed.
line=$(no_desktop_line)
[[ $line == "ペタリコ for Windows にはデスクトップ環境"*"graphical desktop session"*")" ]] ||
    fail "the program's line is not read from start_up.h: $line"
free_display=:$(((RANDOM % 500) + 500))
while [[ -e /tmp/.X11-unix/X${free_display#:} ]]; do free_display=:$((${free_display#:} + 1)); done
while IFS='|' read -r what environment reason; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${environment//@free@/$free_display} \
        bash -c 'source scripts/setup_lib.sh && display_named_and_listening' >"$work/out" 2>&1 ||
        status=$?
    if [[ -z $reason ]]; then
        [[ $status -eq 0 && ! -s $work/out ]] || fail "$what: $(cat "$work/out")"
        continue
    fi
    reason=${reason//@free@/$free_display}
    [[ $status -eq 1 ]] || fail "$what: status $status"
    [[ $(head -1 "$work/out") == "$line" ]] || fail "$what: $(cat "$work/out")"
    grep -qxF "($reason)" "$work/out" || fail "$what: $(cat "$work/out")"
done <<'CASES'
no display|DISPLAY=|neither DISPLAY nor WAYLAND_DISPLAY is set
a display where nothing listens|DISPLAY=@free@|the display @free@ does not answer
only Wayland, the program asks X11|WAYLAND_DISPLAY=wayland-0|WAYLAND_DISPLAY is set but DISPLAY is not, and the program runs through XWayland
a platform that needs no server|QT_QPA_PLATFORM=offscreen|
a display on another host, asked later|DISPLAY=elsewhere:0|
CASES

[[ $failures -eq 0 ]] || exit 1
echo "setup lib: ok"
