#!/usr/bin/env bash
# The Windows serial link under Wine: a pseudo-terminal's slave is COM2 of a
# prefix of our own; its master, held here, waits for the test's "R", sends
# the bytes, waits for "D" and hangs up.
#   link-under-wine.sh TEST_EXE WINE_RUN
set -uo pipefail

test_exe=$(realpath "$1")
wine_run=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/tavinel-link.XXXXXX")
prefix=$work/prefix
feeder=

cleanup() {
    "$wine_run" --stop "$prefix"
    [[ -n $feeder ]] && kill "$feeder" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Makes the prefix, so that its COM2 can be pointed at the line.
"$wine_run" "$prefix" "$test_exe" --gtest_list_tests >/dev/null || exit 1

# The same bytes as the test's SentBytes.
python3 -c '
import os, pty, sys, termios, tty
master, slave = pty.openpty()
tty.setraw(slave)
# Left with XON/XOFF on, as a program before the receiver may leave a port.
attributes = termios.tcgetattr(slave)
attributes[0] |= termios.IXON | termios.IXOFF
termios.tcsetattr(slave, termios.TCSANOW, attributes)
print(os.ttyname(slave), flush=True)
def expect(word):
    got = os.read(master, 1)
    if got != word:
        sys.exit("line: expected %r, got %r" % (word, got))
expect(b"R")
os.close(slave)
os.write(master, bytes((i * 131 + (i >> 8)) & 0xFF for i in range(300000)))
expect(b"D")
os.close(master)
' </dev/null >"$work/pty" 2>"$work/feeder.log" &
feeder=$!
until [[ -s $work/pty ]]; do
    kill -0 "$feeder" 2>/dev/null || { cat "$work/feeder.log" >&2; exit 1; }
    sleep 0.1
done
ln -sfn "$(cat "$work/pty")" "$prefix/dosdevices/com2"

"$wine_run" "$prefix" "$test_exe"
status=$?
wait "$feeder" || { cat "$work/feeder.log" >&2; status=1; }
feeder=
exit $status
