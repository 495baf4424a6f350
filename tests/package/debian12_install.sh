#!/usr/bin/env bash
# The Debian package in a fresh Debian 12 system: a minimal system made by debootstrap in a
# folder installs the package with apt (its dependencies from the mirror), the installed program
# starts there for a user and keeps that user's notes in the user's data folder, and removing and
# purging the package takes every file of it away and leaves the user's notes and settings.
# Usage: debian12_install.sh path/to/petariko_<version>_<arch>.deb
# Needs root, debootstrap and a Debian mirror (DEBIAN_MIRROR, default deb.debian.org); skipped
# with exit code 77 where any is missing or no system can be made. The mirror's packages are kept in build/debian-cache
# for the next run.
set -euo pipefail

deb=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
cache=$(readlink -f "$here/../..")/build/debian-cache
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
# shellcheck source=tests/e2e/lib.sh
source "$here/../e2e/lib.sh"

skip() {
    echo "SKIPPED: $*" >&2
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "making a Debian system in a folder needs root"
command -v debootstrap >/dev/null || skip "debootstrap is not installed (scripts/packages-test.txt)"
[ -f "$deb" ] || fail "no package at $1 (scripts/package.sh makes it)"

# dpkg syncs every file it writes, which takes many minutes on a busy disk: the system is made
# in memory where a file system of its own can be mounted.
place=$work/system
root=$place/root
mkdir "$place"
mounts=()
if mount -t tmpfs -o size=4g,mode=0755 tmpfs "$place" 2>/dev/null; then
    mounts+=("$place")
fi
cleanup() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount -l "${mounts[i]}" 2>/dev/null || true
    done
    # Never across a mount that is still there.
    rm -rf --one-file-system "$place"
    e2e_cleanup
}
trap cleanup EXIT

mkdir -p "$cache/debootstrap" "$cache/apt"
# Whatever stops debootstrap (no mirror, a container without the rights it needs) says nothing of
# the package.
if ! debootstrap --variant=minbase --cache-dir="$cache/debootstrap" bookworm "$root" "$mirror" \
    >"$work/debootstrap.out" 2>&1; then
    skip "no Debian 12 system could be made from $mirror: $(grep -m1 -e '^E:' -e '^W:' "$work/debootstrap.out" || tail -1 "$work/debootstrap.out")"
fi
mount -t proc proc "$root/proc" || skip "/proc cannot be mounted in the new system"
mounts+=("$root/proc")
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
apt_in_root() {
    in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Options::=--force-unsafe-io "$@"
}

cp "$deb" "$root/tmp/"
name=$(basename "$deb")
cp "$cache/apt/"*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
apt_in_root update >"$work/apt.out" 2>&1 || skip "apt-get update cannot reach $mirror"
apt_in_root install --no-install-recommends "/tmp/$name" >"$work/apt.out" 2>&1 ||
    fail "apt could not install the package: $(tail -20 "$work/apt.out")"
cp -n "$root/var/cache/apt/archives/"*.deb "$cache/apt/" 2>/dev/null || true

in_root dpkg -L petariko >"$work/files" || fail "dpkg does not know the package"
for file in /usr/bin/petariko /usr/share/applications/petariko.desktop \
    /usr/share/metainfo/io.github.petariko.metainfo.xml /usr/share/man/man1/petariko.1.gz \
    /usr/share/icons/hicolor/256x256/apps/petariko.png /usr/share/icons/hicolor/scalable/apps/petariko.svg; do
    grep -qx "$file" "$work/files" || fail "the package holds no $file"
    [ -f "$root$file" ] || fail "$file was not installed"
done
version=$(in_root /usr/bin/petariko --version) || fail "the installed program does not run"
[[ "$version" == "ペタリコ for Windows "[0-9]* ]] || fail "--version printed: $version"

# A user starts it on the test's X server (the chroot shares its abstract socket).
in_root useradd -m -s /bin/bash user || fail "useradd failed"
start_xvfb 800x600x24
mkdir -m 700 "$root/run/user-runtime"
in_root chown user "/run/user-runtime"
chroot --userspec=user:user "$root" env -i PATH=/usr/bin:/bin HOME=/home/user LANG=C.UTF-8 \
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/run/user-runtime /usr/bin/petariko >"$work/program.log" 2>&1 &
pid=$!
e2e_track "$pid"
one_note() { [ "$(note_windows | wc -l)" -eq 1 ]; }
wait_for 300 one_note || fail "the installed program showed no note"
kill -TERM "$pid"
wait_for 100 gone "$pid" || fail "SIGTERM did not end the installed program"
e2e_untrack "$pid"
notes=$root/home/user/.local/share/petariko/petariko.dat
[ -f "$notes" ] || fail "no notes in the user's data folder"
printf '[Style]\r\nSplash=0\r\n' >"$root/home/user/.config/petariko/petariko.INI"
kept_notes=$(cat "$notes")

apt_in_root remove petariko >"$work/remove.log" 2>&1 || fail "apt could not remove the package"
# The package has no configuration files of its own, so nothing of it is left to purge.
status=$(in_root dpkg-query -W -f='${db:Status-Status}' petariko 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = "not-installed" ] || fail "after removal the package is $status"
while read -r file; do
    [ -d "$root$file" ] || [ ! -e "$root$file" ] || fail "left behind: $file"
done <"$work/files"
[ "$(cat "$notes")" = "$kept_notes" ] || fail "removing the package changed the user's notes"
[ -f "$root/home/user/.config/petariko/petariko.INI" ] || fail "removing the package took the settings"

echo "debian12 install: ok"
