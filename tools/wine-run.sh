#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of our own:
#   wine-run.sh PREFIX PROGRAM [ARGUMENTS...]   its output, then its status
#   wine-run.sh --stop PREFIX                   stops the prefix's server
# Wine's background services inherit whatever the first program had: given
# the caller's output, they would hold ctest's pipe open long after the test
# ended. So no Wine process gets the caller's input or output; the program's
# output goes through a file, shown once the program has ended.
set -uo pipefail

export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: making the prefix would otherwise offer to download them.
# No menu builder: it would write desktop entries into the user's home.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}

if [[ ${1-} == --stop ]]; then
    export WINEPREFIX=$(realpath -m -- "$2")
    [[ -d $WINEPREFIX ]] && wineserver -k </dev/null >/dev/null 2>&1
    exit 0
fi

export WINEPREFIX=$(realpath -m -- "$1")
shift
mkdir -p "$(dirname "$WINEPREFIX")"
log=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$log"' EXIT
{
    # Tests started together make the prefix once; the server stays up for
    # the next program until --stop. The lock's descriptor stays here: a
    # server or service that kept it would hold the lock for ever.
    flock 9
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        wineboot -i </dev/null >"$log" 2>&1 9>&- || { cat "$log" >&2; exit 1; }
    fi
    wineserver -p </dev/null >/dev/null 2>&1 9>&-
} 9>"$WINEPREFIX.lock"

wine "$@" </dev/null >"$log" 2>&1
status=$?
cat "$log"
exit $status
