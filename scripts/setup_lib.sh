# Steps the setup scripts share; sourced from the repository's root folder.

# The packages of the given lists (one name a line, "#" comments) that are not installed.
missing_packages() {
    local list pkg
    for list in "$@"; do
        while read -r pkg; do
            [[ -z "$pkg" || "$pkg" == \#* ]] && continue
            dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
                echo "$pkg"
        done <"$list"
    done
}

# The command prefix that runs apt as root: nothing for root, "sudo" where sudo is usable (it
# needs no password or can ask for one). Fails with the one line to run as root otherwise.
root_prefix() {
    if [[ $(id -u) -eq 0 ]]; then
        return 0
    fi
    if command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [[ -t 0 ]]; }; then
        echo sudo
        return 0
    fi
    {
        echo "Missing Debian packages, and this user can neither install them nor use sudo."
        echo "Run this one line as root, then run this script again:"
        echo ""
        echo "    apt-get update && apt-get install -y --no-install-recommends $*"
    } >&2
    return 1
}

# Installs the given packages; apt's output goes to stdout, which callers send to their log.
apt_install() {
    local sudo=$1
    shift
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
}

# Configures build/ with the flags that every script uses, so that one build serves them all:
# warnings are errors in the program's build as in the tests'.
configure_build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
        -DPETARIKO_WERROR="${PETARIKO_WERROR:-ON}" "$@"
}
