# shellcheck shell=bash
# Two Syncthing instances on this machine sharing one folder, for the tests of notes kept in step
# through a real file-sync service. Each has its own home under $work and listens on a local
# port; discovery, relays, NAT traversal, upgrades, usage and crash reporting are off, so nothing
# leaves the loopback interface. Source it after lib.sh. Where syncthing cannot start, the test
# is skipped (exit code 77) with the reason.

declare -A st_id st_gui st_listen

st_skip() {
    echo "SKIP: $*" >&2
    exit 77
}

# A local TCP port that nothing listens on now.
st_free_port() {
    local port
    for _ in $(seq 100); do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

# st_api SIDE METHOD PATH: one call of that side's REST interface.
st_api() {
    curl -sf --max-time 5 -X "$2" -H "X-API-Key: e2e-key-$1" "http://127.0.0.1:${st_gui[$1]}$3"
}

# Only a dials b: when both dial at once, the two connections can each be dropped as the
# other's duplicate, and a Hello that times out costs 20 s before the next try.
st_dial_address() {
    if [ "$1" = a ]; then
        echo "tcp://127.0.0.1:${st_listen[$2]}"
    else
        echo dynamic
    fi
}

st_write_config() {
    local side=$1 folder=$2 other=$3
    cat >"$work/st-$side/config.xml" <<XML
<configuration version="36">
    <folder id="petariko-notes" label="notes" path="$folder" type="sendreceive"
            rescanIntervalS="60" fsWatcherEnabled="true" fsWatcherDelayS="1">
        <maxConflicts>10</maxConflicts>
        <device id="${st_id[$side]}"></device>
        <device id="${st_id[$other]}"></device>
    </folder>
    <device id="${st_id[$side]}" name="$side" compression="metadata">
        <address>tcp://127.0.0.1:${st_listen[$side]}</address>
    </device>
    <device id="${st_id[$other]}" name="$other" compression="metadata">
        <address>$(st_dial_address "$side" "$other")</address>
    </device>
    <gui enabled="true" tls="false">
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

# st_start_pair FOLDER_A FOLDER_B: both instances running and connected, sharing the two folders
# as one.
st_start_pair() {
    command -v syncthing >/dev/null || st_skip "syncthing is not installed"
    command -v curl >/dev/null || st_skip "curl is not installed"
    local side
    for side in a b; do
        syncthing generate --home="$work/st-$side" --no-default-folder --skip-port-probing \
            >"$work/st-$side-generate.out" 2>&1 || st_skip "syncthing cannot make its keys"
        st_id[$side]=$(syncthing serve --home="$work/st-$side" --device-id 2>/dev/null) ||
            st_skip "syncthing gives no device id"
        st_gui[$side]=$(st_free_port) && st_listen[$side]=$(st_free_port) ||
            st_skip "no free local port"
    done
    st_write_config a "$1" b
    st_write_config b "$2" a
    for side in a b; do
        local folder=$1
        [ "$side" = b ] && folder=$2
        mkdir -p "$folder/.stfolder"
        # Temporary files of the program's safe save are renamed into place at once.
        printf '*.tmp-*\n' >"$folder/.stignore"
        STNODEFAULTFOLDER=1 STNOUPGRADE=1 syncthing serve --home="$work/st-$side" --no-browser \
            --no-restart --no-upgrade >"$work/st-$side.log" 2>&1 &
        e2e_track $!
    done
    for side in a b; do
        wait_for 300 st_api "$side" GET /rest/system/ping ||
            st_skip "syncthing did not start (see $work/st-$side.log)"
    done
    wait_for 600 st_connected a b || fail "the two syncthing instances did not connect"
    wait_for 300 st_connected b a || fail "the two syncthing instances did not connect"
}

# Cuts the link between the two (both pause the other), or brings it back.
st_pause() {
    st_api a POST "/rest/system/pause?device=${st_id[b]}" >/dev/null
    st_api b POST "/rest/system/pause?device=${st_id[a]}" >/dev/null
}
st_resume() {
    st_api a POST "/rest/system/resume?device=${st_id[b]}" >/dev/null
    st_api b POST "/rest/system/resume?device=${st_id[a]}" >/dev/null
    wait_for 600 st_connected a b || fail "the link did not come back"
}

# Both sides look at their folder now rather than when their watchers report.
st_scan() {
    st_api a POST "/rest/db/scan?folder=petariko-notes" >/dev/null
    st_api b POST "/rest/db/scan?folder=petariko-notes" >/dev/null
}

# Runs a check for wait_for, and at every fiftieth asks both sides to scan: a change written
# before a side's watcher was ready, or one it missed on a loaded machine, would otherwise be
# seen only at the next full rescan, a minute later.
st_checks=0
st_scanning() {
    st_checks=$((st_checks + 1))
    if ((st_checks % 50 == 0)); then
        st_scan || true
    fi
    "$@"
}
