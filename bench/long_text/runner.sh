# shellcheck shell=bash
# What the long-text runners share: the end-to-end tests' private folder, X server and bounded
# waits, the program copied into a folder of its own with its data file beside it, and the
# settled peak memory. Source it after setting $here.

# shellcheck source=tests/e2e/lib.sh
source "$here/../../tests/e2e/lib.sh"

# program_home PROGRAM: an Xvfb of 1280x1024 and $folder holding the program as petariko, which
# keeps its files beside itself; $data is its data file.
program_home() {
    start_xvfb 1280x1024x24
    folder="$work/home"
    mkdir "$folder"
    cp "$1" "$folder/petariko"
    data="$folder/petariko.dat"
}

# settled_peak PID: the process's peak memory in KiB (VmHWM) once it has stopped growing for a
# second.
settled_peak() {
    local pid=$1 hwm=0 now
    while :; do
        sleep 1
        now=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
        [ "$now" -gt "$hwm" ] || break
        hwm=$now
    done
    echo "$hwm"
}
