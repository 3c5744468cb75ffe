#!/usr/bin/env bash
# The Windows tools under Wine, in a prefix of our own whose COM2 leads to a
# pseudo-terminal: tavinel-port.exe lists COM2 and refuses the port map;
# tavinel-receive.exe receives 1.8 and 1.7 exactly from the Linux
# tavinel-send --virtual, fails on a port that does not exist, and a Ctrl-C
# pressed in its console during a reception stops it with its status;
# tavinel-send.exe sends exactly, stops on a Ctrl-C, and refuses --virtual.
#   tools-under-wine.sh TOOLS_DIR STOP_DURING_RUN_EXE TAVINEL_SEND WINE_RUN
# tavinel-send.exe sends on COM2 to the Linux tavinel-receive beside
# TAVINEL_SEND, through two pseudo-terminals joined back to back.
set -uo pipefail

tools=$(realpath "$1")
stop_during_run=$(realpath "$2")
if [[ ! -x $3 || ! -x $(dirname "$3")/tavinel-receive ]]; then
    echo "SKIP: no Linux tavinel-send and tavinel-receive beside $3; build the release preset first"
    exit 77
fi
tavinel_send=$(realpath "$3")
tavinel_receive=$(dirname "$tavinel_send")/tavinel-receive
wine_run=$(realpath "$4")
work=$(mktemp -d "${TMPDIR:-/tmp}/tavinel-tools.XXXXXX")
prefix=$work/prefix
export XDG_CONFIG_HOME=$work/config
pids=()

cleanup() {
    "$wine_run" --stop "$prefix"
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs a Windows program of the prefix in the work folder; its output (both
# streams, its lines ended as on Linux) in $work/out, its status in $status.
run() {
    (cd "$work" && "$wine_run" "$prefix" "$@") >"$work/out.crlf" 2>&1
    status=$?
    tr -d '\r' <"$work/out.crlf" >"$work/out"
}
expect_status() {
    [[ $status == "$1" ]] || fail "$2: status $status, not $1: $(cat "$work/out")"
}
expect_line() {
    grep -qxF -- "$1" "$work/out" || fail "$2: no line '$1' in: $(cat "$work/out")"
}
windows_path() {
    local path=$1
    echo "Z:${path//\//\\}"
}

# Points COM2 at the line of a tavinel-send --virtual for release $1 that
# sends file $2 (options $3...).
start_sender() {
    rm -f "$XDG_CONFIG_HOME/tavinel/ports/COM2"
    "$tavinel_send" --release "$1" --virtual COM2 "${@:3}" "$2" </dev/null >"$work/sender.log" 2>&1 &
    sender=$!
    pids+=($sender)
    until [[ -L $XDG_CONFIG_HOME/tavinel/ports/COM2 ]]; do
        kill -0 "$sender" 2>/dev/null || fail "tavinel-send made no line: $(cat "$work/sender.log")"
        sleep 0.1
    done
    ln -sfn "$(readlink "$XDG_CONFIG_HOME/tavinel/ports/COM2")" "$prefix/dosdevices/com2"
}

head -c 65536 /dev/urandom >"$work/sent-18.bin"
head -c 30000 /dev/urandom >"$work/sent-17.bin"
head -c 20000 /dev/urandom >"$work/sent-stop.bin"
head -c 50000 /dev/urandom >"$work/sent-by-windows.bin"

# The prefix, with COM2 declared as Wine declares a serial port: Wine's
# mount manager names it in SERIALCOMM when the prefix's server starts.
run "$tools/tavinel-port.exe" --version
expect_status 0 "tavinel-port.exe --version"
python3 -c 'import os, pty, signal; m, s = pty.openpty(); print(os.ttyname(s), flush=True); signal.pause()' \
    </dev/null >"$work/pty" 2>/dev/null &
pids+=($!)
until [[ -s $work/pty ]]; do sleep 0.1; done
run reg add 'HKLM\Software\Wine\Ports' /v COM2 /d "$(cat "$work/pty")" /f
expect_status 0 "declaring COM2"
"$wine_run" --stop "$prefix"

run "$tools/tavinel-port.exe" list
expect_status 0 "tavinel-port.exe list"
expect_line COM2 "tavinel-port.exe list"

for command in map unmap show; do
    run "$tools/tavinel-port.exe" $command COM2 "$(cat "$work/pty")"
    expect_status 2 "tavinel-port.exe $command"
    expect_line "tavinel-port: $command is for Linux only: on Windows the COM names are Windows' own, and Device Manager changes a port's number" \
        "tavinel-port.exe $command"
done

# 1.8 through COM2, with --json.
start_sender 1.8 "$work/sent-18.bin"
run "$tools/tavinel-receive.exe" --release 1.8 --port COM2 --json received-18.bin
expect_status 0 "1.8 through COM2"
cmp -s "$work/sent-18.bin" "$work/received-18.bin" || fail "1.8: the file differs from what was sent"
grep -qF '"file": "received-18.bin", "expected": 65536, "written": 65536, "ending": "complete", "reason": null' \
    "$work/out" || fail "1.8: no complete --json line in: $(cat "$work/out")"
wait "$sender" || fail "tavinel-send failed: $(cat "$work/sender.log")"

# 1.7 through the port's device path, to a name that the code page may
# lack: the file has that name. Wine reads the command line in the locale's
# character set.
start_sender 1.7 "$work/sent-17.bin"
LC_ALL=C.UTF-8 run "$tools/tavinel-receive.exe" --release 1.7 --count 30000 --port '\\.\COM2' reçu-17-ĳ.bin
expect_status 0 "1.7 through \\\\.\\COM2"
cmp -s "$work/sent-17.bin" "$work/reçu-17-ĳ.bin" || fail "1.7: the file differs from what was sent"
wait "$sender" || fail "tavinel-send failed: $(cat "$work/sender.log")"

# A port the machine does not have: said, status 1, no file left.
rm -f "$prefix/dosdevices/com4"
run "$tools/tavinel-receive.exe" --release 1.8 --port COM4 absent.bin
expect_status 1 "no COM4"
expect_line 'tavinel-receive: COM4 (\\.\COM4) does not exist on this machine.' "no COM4"
[[ ! -e $work/absent.bin ]] || fail "no COM4: absent.bin was left"

# A file already there is left as it was, without --overwrite.
run "$tools/tavinel-receive.exe" --release 1.8 --port COM2 received-18.bin
expect_status 1 "a file already there"
expect_line "tavinel-receive: 'received-18.bin' exists; --overwrite (-f) replaces it, or give another name" \
    "a file already there"
cmp -s "$work/sent-18.bin" "$work/received-18.bin" || fail "a file already there: it was changed"

# Ctrl-C in the console once some bytes have come, the sender slowed down:
# the stop's status, and the bytes received so far exactly.
start_sender 1.8 "$work/sent-stop.bin" --speed 9600
run "$stop_during_run" stopped.bin 2000 "$(windows_path "$tools/tavinel-receive.exe")" \
    --release 1.8 --port COM2 --json stopped.bin
expect_status 3 "Ctrl-C"
expect_line 'tavinel-receive: stopped by SIGINT' "Ctrl-C"
grep -qF '"ending": "stopped", "reason": "stopped by SIGINT"' "$work/out" \
    || fail "Ctrl-C: no stopped --json line in: $(cat "$work/out")"
got=$(stat -c %s "$work/stopped.bin")
((got >= 2000 && got < 20000)) || fail "Ctrl-C: $got bytes kept"
cmp -s -n "$got" "$work/sent-stop.bin" "$work/stopped.bin" || fail "Ctrl-C: the bytes kept differ from those sent"
# tavinel-send.exe on COM2, the Linux tavinel-receive on the other line: a
# relay joins two pseudo-terminals' masters, as a null-modem cable would,
# until either side hangs up.
start_cable() {
    python3 -c '
import os, pty, select, sys, tty
ends = [pty.openpty() for _ in range(2)]
for master, slave in ends:
    tty.setraw(slave)
print(os.ttyname(ends[0][1]), os.ttyname(ends[1][1]), flush=True)
masters = [ends[0][0], ends[1][0]]
while True:
    for ready in select.select(masters, [], [])[0]:
        try:
            data = os.read(ready, 65536)
        except OSError:
            data = b""
        if not data:
            sys.exit(0)
        os.write(masters[1 - masters.index(ready)], data)
' </dev/null >"$work/cable" 2>"$work/cable.log" &
    cable=$!
    pids+=($cable)
    until [[ -s $work/cable ]]; do sleep 0.1; done
    read -r windows_end linux_end <"$work/cable"
    rm "$work/cable"
    ln -sfn "$windows_end" "$prefix/dosdevices/com2"
}
# The Linux tavinel-receive for 1.8 on the cable's Linux end, into file $1,
# waiting for the sender.
start_linux_receiver() {
    "$tavinel_receive" --release 1.8 --port "$linux_end" "$work/$1" </dev/null >"$work/receiver.out" \
        2>"$work/receiver.log" &
    receiver=$!
    pids+=($receiver)
    until grep -q 'Waiting for the sender' "$work/receiver.log"; do
        kill -0 "$receiver" 2>/dev/null || fail "tavinel-receive ended: $(cat "$work/receiver.log")"
        sleep 0.1
    done
}

start_cable
start_linux_receiver received-from-windows.bin
run "$tools/tavinel-send.exe" --release 1.8 --port COM2 sent-by-windows.bin
expect_status 0 "tavinel-send.exe on COM2"
wait "$receiver" || fail "tavinel-receive failed: $(cat "$work/receiver.log")"
cmp -s "$work/sent-by-windows.bin" "$work/received-from-windows.bin" \
    || fail "tavinel-send.exe: the file received differs from what was sent"

# Ctrl-C while tavinel-send.exe sends slowly: it says where it stopped, and
# the receiver, once the cable is pulled, has an exact beginning of the file.
start_cable
start_linux_receiver stopped-sending.bin
run "$stop_during_run" stopped-sending.bin 2000 "$(windows_path "$tools/tavinel-send.exe")" \
    --release 1.8 --speed 9600 --port COM2 sent-stop.bin
expect_status 1 "Ctrl-C in tavinel-send.exe"
grep -qE '^tavinel-send: stopped after [0-9]+ of 20005 bytes$' "$work/out" \
    || fail "Ctrl-C in tavinel-send.exe: no stop said in: $(cat "$work/out")"
kill "$cable"
wait "$receiver"
got=$(stat -c %s "$work/stopped-sending.bin")
((got >= 2000 && got < 20000)) || fail "Ctrl-C in tavinel-send.exe: $got bytes received"
cmp -s -n "$got" "$work/sent-stop.bin" "$work/stopped-sending.bin" \
    || fail "Ctrl-C in tavinel-send.exe: the bytes received differ from those sent"

run "$tools/tavinel-send.exe" --release 1.8 --virtual COM2 sent-by-windows.bin
expect_status 2 "tavinel-send.exe --virtual"
expect_line "tavinel-send: --virtual is for Linux only: on Windows send on a serial port with --port COMn" \
    "tavinel-send.exe --virtual"
echo "PASS"
