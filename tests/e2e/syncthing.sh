# shellcheck shell=bash
# Syncthing instances on this machine sharing one folder (two, or three), for the tests of notes
# kept in step through a real file-sync service. Each has its own home under $work and listens on
# a local port; discovery, relays, NAT traversal, upgrades, usage and crash reporting are off, so nothing
# leaves the loopback interface. Source it after lib.sh. Where syncthing cannot start, the test
# is skipped (exit code 77) with the reason.

declare -A st_id st_gui st_listen
st_sides=""

st_skip() {
    echo "SKIP: $*" >&2
    exit 77
}

# A local TCP port that nothing listens on now, below the range the kernel hands out to outgoing
# connections (a connection of curl's or a peer's could hold a port of that range just as an
# instance binds it), and held against the other tests running at the same time: the port is
# reserved by making a folder named after it, which names the test holding it; a reservation
# whose test has ended is taken over.
st_ports_held="${TMPDIR:-/tmp}/petariko-e2e-ports"
st_free_port() {
    local port low=10000 high=32768 holder
    # The first outgoing port is where this range ends.
    read -r high _ </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
    ((high > low + 1000)) || { low=20000 high=60000; }
    mkdir -p "$st_ports_held"
    for _ in $(seq 200); do
        port=$((low + RANDOM % (high - low)))
        if ! mkdir "$st_ports_held/$port" 2>/dev/null; then
            holder=$(cat "$st_ports_held/$port/pid" 2>/dev/null) || continue
            kill -0 "$holder" 2>/dev/null && continue
        fi
        echo "$$" >"$st_ports_held/$port/pid"
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

# Gives back the ports this test holds.
st_release_ports() {
    local held
    for held in "$st_ports_held"/*/pid; do
        [ "$(cat "$held" 2>/dev/null)" = "$$" ] && rm -rf "${held%/pid}"
    done
    return 0
}
e2e_at_exit st_release_ports

# st_api SIDE METHOD PATH: one call of that side's REST interface.
st_api() {
    curl -sf --max-time 5 -X "$2" -H "X-API-Key: e2e-key-$1" "http://127.0.0.1:${st_gui[$1]}$3"
}

# Of two sides only the first in name order dials the other: when both dial at once, the two
# connections can each be dropped as the other's duplicate, and a Hello that times out costs 20 s
# before the next try.
st_dial_address() {
    if [[ "$1" < "$2" ]]; then
        echo "tcp://127.0.0.1:${st_listen[$2]}"
    else
        echo dynamic
    fi
}

# st_write_config SIDE FOLDER: that side shares FOLDER with every other side of $st_sides.
st_write_config() {
    local side=$1 folder=$2 other devices="" peers=""
    for other in $st_sides; do
        devices+=$(printf '        <device id="%s"></device>' "${st_id[$other]}")$'\n'
        [ "$other" = "$side" ] && continue
        peers+=$(printf '    <device id="%s" name="%s" compression="metadata">\n%s\n    </device>' \
            "${st_id[$other]}" "$other" \
            "        <address>$(st_dial_address "$side" "$other")</address>")$'\n'
    done
    cat >"$work/st-$side/config.xml" <<XML
<configuration version="36">
    <folder id="petariko-notes" label="notes" path="$folder" type="sendreceive"
            rescanIntervalS="60" fsWatcherEnabled="true" fsWatcherDelayS="1">
        <maxConflicts>10</maxConflicts>
$devices    </folder>
    <device id="${st_id[$side]}" name="$side" compression="metadata">
        <address>tcp://127.0.0.1:${st_listen[$side]}</address>
    </device>
$peers    <gui enabled="true" tls="false">
        <address>127.0.0.1:${st_gui[$side]}</address>
        <apikey>e2e-key-$side</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:${st_listen[$side]}</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <urAccepted>-1</urAccepted>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <crashReportingEnabled>false</crashReportingEnabled>
        <startBrowser>false</startBrowser>
        <reconnectionIntervalS>1</reconnectionIntervalS>
    </options>
</configuration>
XML
}

st_connected() {
    st_api "$1" GET /rest/system/connections | tr -d ' \n' |
        grep -q "\"${st_id[$2]}\":{[^}]*\"connected\":true"
}

# st_start SIDE=FOLDER...: one instance per side, all running and connected, sharing their
# folders as one.
st_start() {
    command -v syncthing >/dev/null || st_skip "syncthing is not installed"
    command -v curl >/dev/null || st_skip "curl is not installed"
    local arg side other
    declare -A folder
    for arg; do
        side=${arg%%=*}
        folder[$side]=${arg#*=}
        st_sides="$st_sides $side"
    done
    for side in $st_sides; do
        syncthing generate --home="$work/st-$side" --no-default-folder --skip-port-probing \
            >"$work/st-$side-generate.out" 2>&1 || st_skip "syncthing cannot make its keys"
        st_id[$side]=$(syncthing serve --home="$work/st-$side" --device-id 2>/dev/null) ||
            st_skip "syncthing gives no device id"
        st_gui[$side]=$(st_free_port) && st_listen[$side]=$(st_free_port) ||
            st_skip "no free local port"
    done
    for side in $st_sides; do
        st_write_config "$side" "${folder[$side]}"
        mkdir -p "${folder[$side]}/.stfolder"
        # Temporary files of the program's safe save are renamed into place at once.
        printf '*.tmp-*\n' >"${folder[$side]}/.stignore"
        STNODEFAULTFOLDER=1 STNOUPGRADE=1 syncthing serve --home="$work/st-$side" --no-browser \
            --no-restart --no-upgrade >"$work/st-$side.log" 2>&1 &
        e2e_track $!
    done
    for side in $st_sides; do
        wait_for 300 st_api "$side" GET /rest/system/ping ||
            st_skip "syncthing did not start (see $work/st-$side.log)"
    done
    for side in $st_sides; do
        for other in $st_sides; do
            [ "$side" = "$other" ] && continue
            wait_for 600 st_connected "$side" "$other" ||
                fail "syncthing $side did not connect to $other"
        done
    done
}

# st_start_pair FOLDER_A FOLDER_B: sides a and b.
st_start_pair() { st_start "a=$1" "b=$2"; }

# st_pause_link X Y: cuts the link between two sides (each pauses the other); st_resume_link
# brings it back.
st_pause_link() {
    st_api "$1" POST "/rest/system/pause?device=${st_id[$2]}" >/dev/null
    st_api "$2" POST "/rest/system/pause?device=${st_id[$1]}" >/dev/null
}
st_resume_link() {
    st_api "$1" POST "/rest/system/resume?device=${st_id[$2]}" >/dev/null
    st_api "$2" POST "/rest/system/resume?device=${st_id[$1]}" >/dev/null
    wait_for 600 st_connected "$1" "$2" || fail "the link between $1 and $2 did not come back"
}

# Every pair of sides, once: "a b", "a c", "b c".
st_links() {
    local x y
    for x in $st_sides; do
        for y in $st_sides; do
            [[ "$x" < "$y" ]] && echo "$x $y"
        done
    done
}

# Cuts every link (each side offline), or brings them all back.
st_pause() {
    local x y
    while read -r x y; do st_pause_link "$x" "$y"; done < <(st_links)
}
st_resume() {
    local x y
    while read -r x y; do st_resume_link "$x" "$y"; done < <(st_links)
}

# Every side looks at its folder now rather than when its watcher reports.
st_scan() {
    local side
    for side in $st_sides; do
        st_api "$side" POST "/rest/db/scan?folder=petariko-notes" >/dev/null
    done
}

# st_scanning_every N CHECK...: runs a check for a wait, and at every Nth asks every side to
# scan: a change written before a side's watcher was ready, or one it missed on a loaded
# machine, would otherwise be seen only at the next full rescan, a minute later. st_scanning:
# every fiftieth, five seconds of wait_for.
st_checks=0
st_scanning_every() {
    local every=$1
    shift
    st_checks=$((st_checks + 1))
    if ((st_checks % every == 0)); then
        st_scan || true
    fi
    "$@"
}
st_scanning() { st_scanning_every 50 "$@"; }

# The data file of side $1 in its synced folder.
st_data() { echo "$work/sync-$1/petariko.dat"; }

# st_notes_on_sides PROGRAM "SIDE..." NAME...: a Syncthing instance per side sharing
# $work/sync-SIDE, a data file of one note per NAME (two to a row, 360 px apart across, 250 px
# down: "40 50", "400 50", "40 300", ...) written on the first side and arrived on every other,
# then the program on each side with its data and history files in that folder, showing them.
st_notes_on_sides() {
    local program=$1 sides=$2 side first="" i=0
    shift 2
    local args=()
    for side in $sides; do
        mkdir -p "$work/sync-$side"
        args+=("$side=$work/sync-$side")
        first=${first:-$side}
    done
    st_start "${args[@]}"
    local data
    data=$(st_data "$first")
    printf '%s\r\n' $# >"$data"
    for name; do
        printf '%s\r\n' 1 "$name" "$(printf '%4d%4d 220  90' $((40 + 360 * (i % 2))) $((50 + 250 * (i / 2))))" \
            ' 8454143       0 10' 'System' '       0' >>"$data"
        i=$((i + 1))
    done
    for side in $sides; do
        wait_for 600 st_scanning cmp -s "$data" "$(st_data "$side")" ||
            fail "the data file did not reach side $side"
    done
    for side in $sides; do
        side_start "$side" "$program" "$(st_data "$side")" "$work/sync-$side/petariko.LOG"
    done
    for side in $sides; do
        wait_for 200 side_note_count "$side" $# || fail "side $side did not show the $# notes"
    done
}

# st_agree COUNT SIDE...: every side's data file holds the same COUNT notes (order aside) and every
# side shows COUNT note windows.
st_agree() {
    local count=$1 side first
    first=$(note_records "$(st_data "$2")")
    for side in "${@:2}"; do
        [ "$(note_count "$(st_data "$side")")" = "$count" ] || return 1
        [ "$(note_records "$(st_data "$side")")" = "$first" ] || return 1
        side_note_count "$side" "$count" || return 1
    done
}

# What each side's file holds, for a failure's message.
st_files() {
    local side
    for side in $st_sides; do
        echo "side $side ($(note_count "$(st_data "$side")") notes, $(side_notes "$side" | wc -l) shown):"
        note_records "$(st_data "$side")" | cut -c1-200
    done
}

# st_arrival_ms FILE WORD SINCE_MS: waits up to a minute until FILE holds WORD and prints the
# milliseconds from SINCE_MS (a word, as the program may wrap the line before it). Looked at
# every 20 ms, finer than wait_for, as the time is the measure; every 10 s every side is asked to
# scan, as a watcher may miss a change on a loaded machine.
st_arrival_ms() {
    wait_every 0.02 3000 st_scanning_every 500 grep -qwF -- "$2" "$1" || return 1
    echo $(($(now_ms) - $3))
}

# st_latency FROM "LEFT TOP" TO PREFIX COUNT: COUNT tokens typed into the note there on side
# FROM, one at a time; for each, the milliseconds from its last key until side TO's data file
# holds it, one a line. The file is what the other screen shows about 0.1 s later.
st_latency() {
    local i token sent
    side_type "$1" "$2" ""
    for ((i = 1; i <= $5; i++)); do
        printf -v token '%s%03d' "$4" "$i"
        side_do "$1" xdotool type --delay 40 " $token"
        sent=$(now_ms)
        st_arrival_ms "$(st_data "$3")" "$token" "$sent" ||
            fail "token $token typed on $1 did not reach $3's file"
    done
}

# The median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
