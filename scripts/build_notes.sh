# Earlier versions of scripts/run.sh started build/petariko, which kept its notes and settings
# beside itself in build/, where a rebuild or a fresh clone loses them. Sourced by run.sh.

# Moves what such a copy left in the build folder $1 to where an installed copy keeps it: the
# notes, their backup and the history to the data folder $2, the settings file to the config
# folder $3. Never over a file that is there: an equal one is dropped from the build folder, a
# different one kept beside it under a name of its own. One line for each file; fails without
# moving anything while a copy still runs from the build folder.
move_notes_out_of_build() {
    local build=$1 data=$2 config=$3 ext from folder to kept
    compgen -G "$build/petariko.*" >/dev/null || return 0
    # A copy still running there holds its folder's lock and would write there again.
    if [[ -e $build/.petariko.lock ]] && ! flock -n "$build/.petariko.lock" true; then
        echo "$build/petariko, started by an earlier run, still runs with its notes in $build/." >&2
        echo "End it (close its title window), then run this script again." >&2
        return 1
    fi
    for ext in dat bak LOG lbk INI; do
        from=$build/petariko.$ext
        [[ -f $from ]] || continue
        folder=$data
        [[ $ext != INI ]] || folder=$config
        (umask 077 && mkdir -p "$folder") || return 1
        to=$folder/petariko.$ext
        if [[ ! -e $to ]]; then
            mv -n "$from" "$to"
            [[ ! -e $from ]] || { echo "Could not move $from to $to" >&2; return 1; }
            echo "Moved $from, kept by earlier runs, to $to"
        elif cmp -s "$from" "$to"; then
            rm "$from"
            echo "Removed $from, the same as $to"
        else
            kept=$folder/petariko-from-build-$(date +%Y%m%d-%H%M%S).$ext
            mv -n "$from" "$kept"
            [[ ! -e $from ]] || { echo "Could not move $from to $kept" >&2; return 1; }
            echo "Kept both: $from differs from $to, which stays in use; it is now $kept"
        fi
    done
}

# Makes the login start entry $1 that names the program $2 start $3 instead.
repoint_login_start() {
    local entry=$1 old=$2 new=$3
    [[ -f $entry ]] && grep -qF "$old" "$entry" || return 0
    old=$old new=$new awk '
        { i = index($0, ENVIRON["old"]) }
        i && substr($0, i + length(ENVIRON["old"]), 1) !~ /[A-Za-z0-9_.\/-]/ {
            $0 = substr($0, 1, i - 1) ENVIRON["new"] substr($0, i + length(ENVIRON["old"]))
        }
        { print }' "$entry" >"$entry.new"
    if cmp -s "$entry.new" "$entry"; then
        rm "$entry.new"
    else
        mv "$entry.new" "$entry"
        echo "The login start now starts $new"
    fi
}
