# shellcheck shell=bash
# settled_peak PID: the process's peak memory in KiB (VmHWM) once it has stopped growing for a
# second, for the long-text runners.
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
