# Steps the setup scripts share; sourced from the repository's root folder.

# The packages that are not installed, of the given lists (a file ending in .txt: one name a
# line, "#" comments) and names.
missing_packages() {
    local arg pkg
    for arg in "$@"; do
        if [[ $arg == *.txt ]]; then
            grep -v -e '^#' -e '^[[:space:]]*$' "$arg"
        else
            echo "$arg"
        fi
    done | while read -r pkg; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            echo "$pkg"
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

# Runs a step with its output in $log: "what ... done (N s)", or on failure the log's last 20
# lines, and the end of the script.
step() {
    local what=$1 start=$SECONDS
    shift
    printf '%s ... ' "$what"
    echo "=== $what" >>"$log"
    if "$@" >>"$log" 2>&1; then
        echo "done ($((SECONDS - start)) s)"
    else
        echo "failed"
        echo "The last 20 lines of $log:"
        tail -n 20 "$log"
        exit 1
    fi
}

# Installs the missing packages of the given lists and names: one line of account, apt's output
# in $log.
install_missing_packages() {
    local missing sudo
    mapfile -t missing < <(missing_packages "$@")
    if ((${#missing[@]} == 0)); then
        echo "Debian packages: none missing ($*)"
        return 0
    fi
    sudo=$(root_prefix "${missing[@]}")
    echo "Installing ${#missing[@]} Debian packages${sudo:+ through sudo}: ${missing[*]}"
    # A password prompt belongs on the terminal, not in the log.
    [[ -z $sudo ]] || sudo -v
    step "apt-get install" apt_install "$sudo" "${missing[@]}"
}

# Compiles scripts/display_check.cpp into $1: it asks the display before minutes of building, in
# the program's own words. Needs only g++ and the xcb headers.
compile_display_check() {
    g++ -std=c++20 -O1 -Wall -Wextra -Isrc scripts/display_check.cpp src/core/start_up.cpp \
        -lxcb -o "$1"
}
