#!/usr/bin/env bash
# Loads the bash completion script in a bash of its own, as bash-completion
# does, and asks it what a user's Tab would get: each case is a command line,
# the word being completed, and the words offered.
set -uo pipefail

script=$1
failures=0

# Runs one completion request in a fresh bash; prints the words offered, one
# a line.
complete_line() {
    local cword=$1
    shift
    bash --norc --noprofile -c '
        source "$1" || exit 1
        cword=$2
        shift 2
        COMP_WORDS=("$@")
        COMP_CWORD=$cword
        function=$(complete -p "$1" | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
        [[ -n $function ]] || exit 1
        "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' bash "$script" "$cword" "$@"
}

check() {
    local expected=$1 cword=$2
    shift 2
    local actual
    actual=$(complete_line "$cword" "$@" | paste -sd' ')
    if [[ $actual != "$expected" ]]; then
        echo "FAIL: '$*' (word $cword) completes to '$actual', not '$expected'" >&2
        failures=$((failures + 1))
    fi
}

for command in tavinel tavinel-send tavinel-receive tavinel-port; do
    bash --norc --noprofile -c 'source "$1" && complete -p "$2"' bash "$script" "$command" >/dev/null ||
        { echo "FAIL: no completion for $command" >&2; failures=$((failures + 1)); }
done

check "1.8 1.7 1.6" 2 tavinel-send --release ""
check "1.8 1.7 1.6" 2 tavinel-receive --release ""
check "COM1 COM2 COM3 COM4" 2 tavinel-send --virtual ""
check "COM3" 2 tavinel-send --virtual COM3
check "COM1 COM2 COM3 COM4" 3 tavinel-receive --port = CO
check "115200 19200" 2 tavinel-receive --speed 1
check 'FXI SB\ 87' 2 tavinel-send --interface ""
check "--virtual --version" 1 tavinel-send --v
check "--speed --stall-timeout" 3 tavinel-receive --release 1.8 --s
check "" 2 tavinel-receive --count ""
check "--overwrite" 1 tavinel-receive --o
check "" 2 tavinel-receive --expect-sha256 ""
check "list map unmap show" 1 tavinel-port ""
check "COM1 COM2 COM3 COM4" 2 tavinel-port unmap ""
check "" 2 tavinel-port show ""
check "" 1 tavinel ""
# Device paths: a folder of this machine that surely exists.
check "/dev/null" 3 tavinel-port map COM2 /dev/nul
check "/dev/null" 2 tavinel-send --port /dev/nul

[[ $failures -eq 0 ]] || exit 1
echo "The completion scripts load and complete"
