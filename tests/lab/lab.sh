#!/usr/bin/env bash
# The serial lab: the receiver through the kernel's own serial drivers.
# Boots Debian's kernel under QEMU with an emulated FTDI USB adapter
# (ftdi_sio, /dev/ttyUSB0) and a 16550 UART (8250, /dev/ttyS1), runs the
# project's tavinel-receive, tavinel-port and the window (offscreen, driven
# through its controls by lab_window_receive) in the guest, whose root is this
# host's, shared read-only, and drives the lines from this host with
# tavinel-send, through the pseudo-terminals behind the two devices.
#   lab.sh TOOLS_DIR LAB_DIR WINDOW_DRIVER
# Exit status 77 (a skip) when QEMU or the guest's makings are missing,
# except on CI, where tools/install-lab-deps.sh has installed them.
set -uo pipefail
tools=$(realpath "$1") lab=$(realpath "$2") window=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
lab_seconds=280
source "$here/lab-vm.sh"

missing=()
for command in qemu-system-x86_64 cpio modinfo apt-get dpkg; do
    command -v "$command" > /dev/null || missing+=("$command")
done
[[ -x /bin/busybox ]] || missing+=(busybox-static)
if ((${#missing[@]})); then
    echo "The serial lab needs ${missing[*]}: tools/install-lab-deps.sh installs them."
    [[ ${CI:-} == true ]] && exit 1
    echo "SKIP: no serial lab on this machine"
    exit 77
fi

started=$SECONDS
bash "$here/make-guest.sh" "$lab/guest" || exit 1
echo "guest made in $((SECONDS - started)) s"

work=$lab/work
rm -rf "$work"
mkdir -p "$work/home" "$work/guest-config" "$work/host-config/tavinel/ports"
trap vm_stop EXIT

booted=$SECONDS
vm_boot "$lab/guest" "$work" 120 || exit 1
echo "guest booted in $((SECONDS - booted)) s"
ln -sfn "$ftdi_pty" "$work/host-config/tavinel/ports/COM3"
ln -sfn "$uart_pty" "$work/host-config/tavinel/ports/COM4"
declare -A device=([ftdi]=/dev/ttyUSB0 [uart]=/dev/ttyS1) com=([ftdi]=COM3 [uart]=COM4)

passed=0 failed=0
# verdict NAME STATUS DETAILS...: prints the case's outcome and counts it.
verdict() {
    local name=$1 status=$2
    shift 2
    if ((status == 0)); then
        passed=$((passed + 1))
        echo "ok    $name $*"
    else
        failed=$((failed + 1))
        echo "FAIL  $name $*"
    fi
}

# sender RELEASE SPEED INTERFACE COMn FILE, in a subshell: becomes
# tavinel-send on this host, which finds the pseudo-terminal through the
# host's port map; the lab's own holds on the pseudo-terminals and on the
# monitor stay behind.
sender() {
    local fd
    for fd in "${vm_held[@]}" "$vm_monitor"; do exec {fd}<&-; done
    XDG_CONFIG_HOME=$work/host-config exec timeout 60 "$tools/tavinel-send" --release "$1" \
        --speed "$2" --interface "$3" --port "$4" "$5" > "$work/send.log" 2>&1
}

send() {
    (sender "$@") || { sed 's/^/    /' "$work/send.log"; return 1; }
}

# receive_job DRIVER RELEASE SPEED INTERFACE FILE [OPTIONS]: starts
# tavinel-receive in the guest and waits until it waits for the sender
# (ftdi_sio empties the adapter's buffer when the port opens).
receive_job() {
    local driver=$1 release=$2 speed=$3 interface=$4 file=$5
    shift 5
    guest_start "exec \$root '$tools/tavinel-receive' --release $release --speed $speed \
        --interface '$interface' --port ${device[$driver]} --wait-timeout 60 \
        --stall-timeout 20 $* '$file'"
    wait_for_text "$work/out.$guest_job" 'Waiting for' 30
}

# driver_says DRIVER: sets `said` to what the driver last told the device of
# RTS and of RTS/CTS handshaking, without opening the port (an open raises
# RTS): for ftdi_sio, its last SET_MODEM_CTRL and SET_FLOW_CTRL requests to
# the adapter (vendor requests 1 and 2) in the USB monitor's log; for the
# 8250 driver, the modem-control lines it shows in /proc (its handshaking is
# the driver's own, with nothing on the UART to look at).
driver_says() {
    if [[ $1 == ftdi ]]; then
        local rts= handshaking= field
        # tag time S Co:bus:device:endpoint s bmRequestType bRequest wValue wIndex ...
        while read -r -a field; do
            [[ ${field[4]} == s && ${field[5]} == 40 ]] || continue
            if [[ ${field[6]} == 01 ]] && ((0x${field[7]} & 0x200)); then
                rts=off
                ((0x${field[7]} & 0x2)) && rts=on
            elif [[ ${field[6]} == 02 ]]; then
                handshaking=off
                ((0x${field[8]} & 0x100)) && handshaking=on
            fi
        done < "$work/usbmon.log"
        said="rts=$rts handshaking=$handshaking"
    else
        guest_run "grep '^1:' /proc/tty/driver/serial" 10
        said=rts=on
        grep -q RTS "$work/out.$guest_job" || said=rts=off
    fi
}

# rts_is DRIVER ON|OFF: what the driver says settles on that (the USB
# monitor's log may lag a little).
rts_is() {
    local expected="rts=$2" tries=30
    [[ $1 == ftdi ]] && expected+=" handshaking=$2"
    until driver_says "$1" && [[ $said == "$expected" ]]; do
        ((tries-- > 0)) || { echo "    $1 says '$said', not '$expected'"; return 1; }
        sleep 0.1
    done
}

# transfer DRIVER RELEASE SPEED INTERFACE SIZE: one file, compared exactly,
# with RTS and handshaking as the driver has them while the receiver waits.
transfer() {
    local driver=$1 release=$2 speed=$3 interface=$4 size=$5
    local name="$driver-$release-$speed-${interface// /}" since=$SECONDS
    local source=$work/$name.sent received=$work/$name.received count= lines=on
    head -c "$size" /dev/urandom > "$source"
    [[ $release == 1.8 ]] || count="--count $size"
    [[ $interface == FXI ]] || lines=off
    local job status=0
    receive_job "$driver" "$release" "$speed" "$interface" "$received" $count || status=1
    job=$guest_job
    ((status)) || rts_is "$driver" "$lines" || status=1
    ((status)) || send "$release" "$speed" "$interface" "${com[$driver]}" "$source" || status=1
    guest_wait "$job" 30 || status=1
    guest_end "$job"
    ((status)) || cmp "$source" "$received" || status=1
    ((status)) && sed 's/^/    /' "$work/out.$job"
    verdict "$driver $release at $speed, $interface:" "$status" \
        "$size bytes ($((SECONDS - since)) s)"
}

# Each release through each driver at two speeds (1.6 has one, 38400), with
# RTS/CTS handshaking and without.
while read -r driver release speed interface size; do
    transfer "$driver" "$release" "$speed" "${interface/SB87/SB 87}" "$size"
done <<'CASES'
ftdi 1.8 115200 FXI  12000
ftdi 1.8 19200  SB87 2500
ftdi 1.7 115200 SB87 12000
ftdi 1.7 19200  FXI  2500
ftdi 1.6 38400  FXI  5000
uart 1.8 115200 FXI  12000
uart 1.8 19200  SB87 2500
uart 1.7 115200 SB87 12000
uart 1.7 19200  FXI  2500
uart 1.6 38400  SB87 5000
CASES

# unplug_mid_file tavinel-receive|window: the adapter unplugged mid-file;
# the reception fails ("Erreur de reception" in the window, "Reception
# error" from tavinel-receive, which speaks English here), says why, and the file
# keeps an exact prefix of what was sent.
unplug_mid_file() {
    local since=$SECONDS size=65536 status=0 job sending kept=0
    local source=$work/unplug-$1.sent received=$work/unplug-$1.received
    head -c "$size" /dev/urandom > "$source"
    if [[ $1 == window ]]; then
        # COM2 leads to the adapter by now (port_tool).
        guest_start "exec \$root QT_QPA_PLATFORM=offscreen '$window' '$received'"
        job=$guest_job
        wait_for_text "$work/out.$job" 'Attente' 60 || status=1
    else
        receive_job ftdi 1.8 115200 FXI "$received" || status=1
        job=$guest_job
    fi
    (sender 1.8 115200 FXI COM3 "$source") &
    sending=$!
    vm_pids+=("$sending")
    until ((status)) || (($(stat -c %s "$received" 2> /dev/null || echo 0) >= 8192)); do
        ((SECONDS - since < 60)) || status=1
        sleep 0.1
    done
    ((status)) || unplug || status=1
    guest_wait "$job" 30
    local ended=$?
    guest_end "$job"
    kill "$sending" 2> /dev/null
    wait "$sending" 2> /dev/null
    kept=$(stat -c %s "$received")
    ((ended == 1)) || { echo "    exit status $ended, not 1"; status=1; }
    if [[ $1 == window ]]; then
        grep -q -F 'Erreur de reception' "$work/out.$job" || status=1
    else
        grep -q -F 'Reception error' "$work/out.$job" || status=1
    fi
    [[ $1 == window ]] || grep -q -F 'the port went away' "$work/out.$job" || status=1
    ((kept > 0 && kept < size)) || { echo "    $kept bytes kept"; status=1; }
    cmp -n "$kept" "$source" "$received" || status=1
    ((status)) && sed 's/^/    /' "$work/out.$job"
    local explained= explanation
    if [[ $1 == window ]]; then
        explanation=$(sed -n 's/^explanation: //p' "$work/out.$job")
        explained=", the status line explains: ${explanation:-nothing}"
    fi
    verdict "unplug mid-file, $1:" "$status" \
        "$kept of $size bytes kept, an exact prefix$explained ($((SECONDS - since)) s)"
}

# A receiver that repeats: a file, the adapter unplugged and plugged in
# again while it waits for the next one, which it then takes.
replug_while_repeating() {
    local since=$SECONDS status=0 job n
    plug || status=1
    guest_start "exec \$root '$tools/tavinel-receive' --release 1.8 --port /dev/ttyUSB0 \
        --wait-timeout 60 --stall-timeout 20 --repeat '$work/repeat-{n}.bin'"
    job=$guest_job
    for n in 1 2; do
        head -c $((4000 * n)) /dev/urandom > "$work/repeat-$n.sent"
    done
    wait_for_text "$work/out.$job" 'Waiting for' 30 || status=1
    ((status)) || send 1.8 115200 FXI COM3 "$work/repeat-1.sent" || status=1
    wait_for_text "$work/out.$job" 'complete.' 30 || status=1
    # Unplugged once the receiver waits for the next file on the port opened
    # again.
    wait_for_text "$work/out.$job" 'Waiting for' 30 2 || status=1
    ((status)) || unplug || status=1
    wait_for_text "$work/out.$job" 'Trying again every second' 30 || status=1
    ((status)) || plug || status=1
    # Waiting for the first file, for the second, and for it again once the
    # adapter is back.
    wait_for_text "$work/out.$job" 'Waiting for' 30 3 || status=1
    ((status)) || send 1.8 115200 FXI COM3 "$work/repeat-2.sent" || status=1
    wait_for_text "$work/out.$job" 'complete.' 30 2 || status=1
    guest_signal "$job" TERM
    guest_wait "$job" 30
    local ended=$?
    guest_end "$job"
    ((ended == 3)) || { echo "    exit status $ended, not 3"; status=1; }
    # The files in the order they were reported complete.
    local files=($(sed -n 's/: [0-9]* bytes in .*, complete\.$//p' "$work/out.$job"))
    ((${#files[@]} == 2)) || status=1
    for n in 1 2; do
        cmp "$work/repeat-$n.sent" "${files[n - 1]:-}" || status=1
    done
    ((status)) && sed 's/^/    /' "$work/out.$job"
    verdict "replug during --repeat:" "$status" "both files whole ($((SECONDS - since)) s)"
}

# tavinel-port against the adapter's real sysfs: the maker, product and USB
# id that QEMU's FTDI adapter gives, the UART as a built-in port; then COM2
# mapped to the adapter and a file received through that name.
port_tool() {
    local since=$SECONDS status=0 listed
    guest_run "\$root '$tools/tavinel-port' list" 30 || status=1
    listed=$(<"$work/out.$guest_job")
    sed 's/^/    /' "$work/out.$guest_job"
    local expected
    for expected in /dev/ttyUSB0 'USB adapter' QEMU 'USB id 0403:6001' /dev/ttyS1 'built-in serial port'; do
        [[ $listed == *"$expected"* ]] || { echo "    no '$expected' in the list"; status=1; }
    done
    guest_run "\$root '$tools/tavinel-port' map COM2 /dev/ttyUSB0 && \$root '$tools/tavinel-port' show" 30 || status=1
    sed 's/^/    /' "$work/out.$guest_job"
    [[ $(readlink "$work/guest-config/tavinel/ports/COM2") == /dev/ttyUSB0 ]] || status=1
    head -c 3000 /dev/urandom > "$work/mapped.sent"
    guest_start "exec \$root '$tools/tavinel-receive' --release 1.8 --wait-timeout 60 \
        --stall-timeout 20 '$work/mapped.received'"
    local job=$guest_job
    wait_for_text "$work/out.$job" 'Waiting for' 30 || status=1
    ((status)) || send 1.8 115200 FXI COM3 "$work/mapped.sent" || status=1
    guest_wait "$job" 30 || status=1
    guest_end "$job"
    cmp "$work/mapped.sent" "$work/mapped.received" || status=1
    verdict "tavinel-port list and map:" "$status" "the adapter's sysfs, a file through COM2 ($((SECONDS - since)) s)"
}

# The drop-folder unit under a real systemd: a fresh account's own user
# manager, as a login starts it; the unit installed for it, the adapter
# mapped to COM2 with tavinel-port, the unit enabled as the README says, and
# a file sent, which must land in ~/tavinel-drop/COM2.
drop_folder_unit() {
    local since=$SECONDS status=0 manager drop=/home/lab/tavinel-drop/COM2
    local lab_user="/usr/bin/setpriv --reuid=4242 --regid=4242 --init-groups \
        /usr/bin/env -i HOME=/home/lab USER=lab LOGNAME=lab XDG_RUNTIME_DIR=/run/user/4242 \
        PATH=/usr/local/bin:/usr/bin:/bin"
    head -c 3000 /dev/urandom > "$work/unit.sent"
    guest_start "work=$work tools=$tools
                 . $here/fresh-account.sh"
    manager=$guest_job
    guest_run "i=0; until [ -S /run/user/4242/systemd/private ] || [ \$i -gt 300 ]; do
                   sleep 0.1; i=\$((i + 1)); done
               set -e
               $lab_user mkdir -p /home/lab/.config/systemd/user
               $lab_user cp '$here/../../resources/tavinel-receive@.service' /home/lab/.config/systemd/user/
               $lab_user '$tools/tavinel-port' map COM2 /dev/ttyUSB0
               $lab_user systemctl --user enable --now tavinel-receive@COM2" 60 || status=1
    sed 's/^/    /' "$work/out.$guest_job"
    # The receiver waits once it holds the port.
    ((status)) || guest_run "i=0; until ls -l /proc/[0-9]*/fd 2> /dev/null | grep -q ttyUSB0; do
                                 [ \$i -gt 300 ] && exit 1; sleep 0.1; i=\$((i + 1)); done" 40 || status=1
    ((status)) || send 1.8 115200 FXI COM3 "$work/unit.sent" || status=1
    ((status)) || guest_run "i=0; until cmp -s $work/unit.sent $drop/recu-*-1.bin; do
                                 [ \$i -gt 100 ] && exit 1; sleep 0.1; i=\$((i + 1)); done" 20 || status=1
    if ((status)); then
        guest_run "$lab_user systemctl --user status tavinel-receive@COM2; ls -la /home/lab" 20
        sed 's/^/    /' "$work/out.$guest_job"
    fi
    guest_signal "$manager" TERM
    guest_wait "$manager" 20
    guest_end "$manager"
    verdict "drop-folder unit, fresh account:" "$status" "systemd --user ($((SECONDS - since)) s)"
}

# settings_as_found: a UART set up as a terminal beforehand (9600 bps, 7 data
# bits, parity, canonical, echo) holds exactly those settings again once a
# reception on it has ended.
settings_as_found() {
    local since=$SECONDS status=0 job before after
    local source=$work/as-found.sent received=$work/as-found.received
    head -c 3000 /dev/urandom > "$source"
    guest_run "stty -F /dev/ttyS1 9600 cs7 parenb icanon echo && stty -F /dev/ttyS1 -g" 10 || status=1
    before=$(tail -n 1 "$work/out.$guest_job")
    ((status)) || receive_job uart 1.7 115200 FXI "$received" --count 3000 || status=1
    job=$guest_job
    ((status)) || send 1.7 115200 FXI COM4 "$source" || status=1
    guest_wait "$job" 30 || status=1
    guest_end "$job"
    ((status)) || cmp "$source" "$received" || status=1
    guest_run "stty -F /dev/ttyS1 -g" 10 || status=1
    after=$(tail -n 1 "$work/out.$guest_job")
    if [[ -z $before || $before != "$after" ]]; then
        echo "    before: $before"
        echo "    after:  $after"
        status=1
    fi
    verdict "uart settings as found (9600 cs7 parenb icanon echo):" "$status" "($((SECONDS - since)) s)"
}

settings_as_found
unplug_mid_file tavinel-receive
replug_while_repeating
port_tool
unplug_mid_file window
plug
drop_folder_unit

echo "$passed passed, $failed failed ($((SECONDS - started)) s)"
((failed == 0))
