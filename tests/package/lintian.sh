#!/usr/bin/env bash
# The Debian package as Debian's own checker sees it: no error and no warning of lintian's,
# pedantic tags included in the report. Skipped (exit code 77) where lintian is not installed.
# Usage: lintian.sh path/to/petariko_<version>_<arch>.deb
set -euo pipefail
command -v lintian >/dev/null || {
    echo "SKIPPED: lintian is not installed (scripts/packages-test.txt)" >&2
    exit 77
}
[ -f "$1" ] || {
    echo "no package at $1 (scripts/package.sh makes it)" >&2
    exit 1
}
report=$(lintian --pedantic --display-info --fail-on error,warning "$1") && status=0 || status=$?
[ -z "$report" ] || echo "$report"
if [ "$status" -ne 0 ]; then
    echo "lintian: errors or warnings (above) in $1" >&2
    exit 1
fi
echo "lintian: no errors or warnings"
