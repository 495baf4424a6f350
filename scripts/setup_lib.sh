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

# The command prefix that runs apt as root: nothing for root, "sudo -n" where sudo lets this user
# run apt without a password. sudo is only asked, never left to prompt: a password prompt that a
# user without sudo cannot answer, or that verifypw asks of a user who needs no password, helps
# nobody. Fails with the one line to run as root otherwise.
root_prefix() {
    if [[ $(id -u) -eq 0 ]]; then
        return 0
    fi
    if command -v sudo >/dev/null && sudo -n -l apt-get >/dev/null 2>&1; then
        echo "sudo -n"
        return 0
    fi
    {
        if command -v sudo >/dev/null; then
            echo "Missing Debian packages, and sudo does not let this user install them without a password."
        else
            echo "Missing Debian packages, and this user is not root and has no sudo."
        fi
        echo "Run this one line as root (or with sudo in front, if you may use sudo), then run this script again:"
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
# Debian's hardening flags (stack protector, fortified functions, full RELRO with immediate
# binding), the same the package is built with, so the program that run.sh starts is the one
# the package holds.
configure_build() {
    local hardening=()
    if command -v dpkg-buildflags >/dev/null; then
        export DEB_BUILD_MAINT_OPTIONS=hardening=+all
        hardening=(-DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
            -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
    fi
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
        -DPETARIKO_WERROR="${PETARIKO_WERROR:-ON}" "${hardening[@]}" "$@"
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
    sudo=$(root_prefix "${missing[@]}") || return 1
    echo "Installing ${#missing[@]} Debian packages${sudo:+ through sudo}: ${missing[*]}"
    step "apt-get install" apt_install "$sudo" "${missing[@]}"
}

# The program's own line for a start without a desktop session, as src/core/start_up.h has it.
no_desktop_line() {
    sed -n '/kNoDesktopSession =/,/;$/p' src/core/start_up.h | grep -o '"[^"]*"' | tr -d '"\n'
    echo
}

# Whether an X server listens on a local display (":N", ":N.S", "unix:N"), its abstract socket
# or its file; perl-base is on every Debian system, so this needs nothing installed. A display on
# another host counts as listening: the probe asks it once the compiler is there.
x_server_listens() {
    local number
    [[ $1 =~ ^(unix)?:([0-9]+)(\.[0-9]+)?$ ]] || return 0
    number=${BASH_REMATCH[2]}
    command -v perl >/dev/null || return 0
    perl -MSocket -e '
        for my $path ("\0/tmp/.X11-unix/X$ARGV[0]", "/tmp/.X11-unix/X$ARGV[0]") {
            socket(my $s, PF_UNIX, SOCK_STREAM, 0) or exit 0;
            exit 0 if connect($s, pack_sockaddr_un($path));
        }
        exit 1' "$number"
}

# Says at once, before anything is installed, when the program can reach no display: none is
# named, or nothing listens on the one named. The program's own line and the reason; returns 1
# then. A platform the user chose that needs no server passes.
display_named_and_listening() {
    local platform=${QT_QPA_PLATFORM:-} reason=""
    platform=${platform%%:*}
    case $platform in
    "" | xcb)
        if [[ -n ${DISPLAY:-} ]]; then
            x_server_listens "$DISPLAY" || reason="the display $DISPLAY does not answer"
        elif [[ -n ${WAYLAND_DISPLAY:-} ]]; then
            reason="WAYLAND_DISPLAY is set but DISPLAY is not, and the program runs through XWayland"
        else
            reason="neither DISPLAY nor WAYLAND_DISPLAY is set"
        fi
        ;;
    wayland*)
        [[ -n ${WAYLAND_DISPLAY:-} ]] || reason="QT_QPA_PLATFORM is $QT_QPA_PLATFORM but WAYLAND_DISPLAY is not set"
        ;;
    esac
    [[ -n $reason ]] || return 0
    no_desktop_line >&2
    echo "(${reason})" >&2
    return 1
}

# Compiles scripts/display_check.cpp into $1: it asks the display before minutes of building, in
# the program's own words. Needs only g++ and the xcb headers.
compile_display_check() {
    g++ -std=c++20 -O1 -Wall -Wextra -Isrc scripts/display_check.cpp src/core/start_up.cpp \
        -lxcb -o "$1"
}
