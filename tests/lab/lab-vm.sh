# The lab's virtual machine, sourced by lab.sh: QEMU runs Debian's kernel and
# the lab's initramfs (make-guest.sh) with an emulated FTDI USB adapter and a
# 16550 UART, each behind a pseudo-terminal of this host, and the guest runs
# the commands given to it with guest_start (see guest-init.sh).
#
# Every wait is bounded, and QEMU ends with the lab: vm_stop runs on every
# exit, and QEMU runs under `timeout` in case the lab itself is killed.

vm_agent=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/guest-agent.sh

vm_stop() {
    local pid
    for pid in "${vm_pids[@]}"; do
        kill "$pid" 2> /dev/null
    done
    for pid in "${vm_pids[@]}"; do
        wait "$pid" 2> /dev/null
    done
    vm_pids=()
}

# vm_running: QEMU still runs; no wait goes on once it has ended.
vm_running() {
    kill -0 "${vm_pids[0]}" 2> /dev/null
}

# wait_for_text FILE TEXT SECONDS [COUNT]: until FILE holds TEXT COUNT times.
wait_for_text() {
    local file=$1 text=$2 tenths=$(($3 * 10)) count=${4:-1} seen
    while :; do
        seen=$(grep -c -F -- "$text" "$file" 2> /dev/null)
        ((${seen:-0} >= count)) && return 0
        ((tenths-- > 0)) && vm_running || return 1
        sleep 0.1
    done
}

# monitor COMMAND: a QEMU monitor command; its answer lands in monitor.log.
# The lab holds the monitor's input open itself, so that a write never waits
# for a QEMU that has gone.
monitor() {
    printf '%s\n' "$1" >&"$vm_monitor"
}

# pty_of CHARDEV: the host pseudo-terminal behind a QEMU pty chardev.
pty_of() {
    local tenths=100 path
    while :; do
        monitor 'info chardev'
        sleep 0.2
        path=$(sed -n "s/^$1: filename=pty:\(\/dev\/pts\/[0-9]*\).*/\1/p" "$work/monitor.log" | tail -n 1)
        [[ -n $path ]] && { echo "$path"; return 0; }
        ((tenths-- > 0)) || return 1
    done
}

# hold_pty PATH: keeps the pseudo-terminal open, raw, for the whole run. QEMU
# connects its serial device only while the host side has a reader, and
# would unplug the USB adapter each time a sender closes the line.
hold_pty() {
    local fd
    exec {fd}<> "$1"
    stty -F "$1" raw -echo
    vm_held+=("$fd")
}

# vm_boot GUEST WORK SECONDS: boots, and returns once the guest takes commands.
vm_boot() {
    local guest=$1 seconds=$3
    work=$2
    vm_pids=() vm_held=() guest_job=0
    mkfifo "$work/mon.in" "$work/mon.out"
    : > "$work/monitor.log"
    timeout -s KILL "$lab_seconds" qemu-system-x86_64 -accel tcg -m 512 \
        -nodefaults -nographic -no-reboot \
        -kernel "$guest/vmlinuz" -initrd "$guest/initramfs.cpio" \
        -append "console=ttyS0 quiet panic=-1 edd=off lab_work=$work lab_agent=$vm_agent" \
        -chardev "file,id=console,path=$work/console.log" -serial chardev:console \
        -chardev "pipe,id=monitor,path=$work/mon" -mon chardev=monitor \
        -virtfs local,path=/,mount_tag=host,security_model=none,readonly=on,multidevs=remap \
        -virtfs "local,path=$work,mount_tag=work,security_model=none,multidevs=remap" \
        -chardev pty,id=uart -device isa-serial,chardev=uart,index=1 \
        -chardev pty,id=ftdi1 -device qemu-xhci,id=xhci \
        -device usb-serial,chardev=ftdi1,id=adapter1 \
        2> "$work/qemu.log" < /dev/null &
    vm_pids+=($!)
    exec {vm_monitor}<> "$work/mon.in"
    cat "$work/mon.out" > "$work/monitor.log" &
    vm_pids+=($!)
    uart_pty=$(pty_of uart) && ftdi_pty=$(pty_of ftdi1) || {
        echo "QEMU did not start:"; cat "$work/qemu.log"; return 1
    }
    hold_pty "$uart_pty"
    hold_pty "$ftdi_pty"
    adapter=1
    wait_for_text "$work/console.log" 'lab: ready' "$seconds" || {
        echo "The guest did not boot within $seconds s:"; tail -n 20 "$work/console.log"
        return 1
    }
    guest_run true 30 || {
        echo "The guest takes no commands:"; tail -n 20 "$work/console.log"
        return 1
    }
}

# guest_start SCRIPT: runs SCRIPT (busybox sh) in the guest, in the
# background; guest_job is its number. The guest's root is this host's, so
# the project's build and the work folder are where they are here. In
# SCRIPT, `$root CMD` runs CMD with a clean environment; a job that is to be
# signalled runs `exec $root CMD`.
guest_start() {
    guest_job=$((guest_job + 1))
    {
        echo "root='/usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8" \
            "HOME=$work/home XDG_CONFIG_HOME=$work/guest-config'"
        printf '%s\n' "$1"
    } > "$work/cmd.$guest_job.part"
    mv "$work/cmd.$guest_job.part" "$work/cmd.$guest_job"
}

# guest_wait JOB SECONDS: waits for a guest job; returns its exit status
# (124 when it did not end in time).
guest_wait() {
    local tenths=$(($2 * 10))
    until [[ -e $work/rc.$1 ]]; do
        ((tenths-- > 0)) && vm_running || return 124
        sleep 0.1
    done
    return "$(<"$work/rc.$1")"
}

# guest_end JOB: a job that outlived a failed case is stopped, so that it
# leaves its port to the next case.
guest_end() {
    [[ -e $work/rc.$1 ]] && return 0
    guest_signal "$1" KILL
    guest_wait "$1" 10
}

# guest_run SCRIPT [SECONDS]: runs SCRIPT in the guest and waits for it.
guest_run() {
    guest_start "$1"
    guest_wait "$guest_job" "${2:-30}"
}

# guest_signal JOB SIGNAL: sends SIGNAL to a guest job.
guest_signal() {
    guest_run "kill -$2 \$(cat $work/pid.$1)" 10
}

# unplug: takes the USB adapter out, and waits until the guest has no
# /dev/ttyUSB0.
unplug() {
    monitor "device_del adapter$adapter"
    guest_run 'i=0; while [ -e /dev/ttyUSB0 ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
               [ ! -e /dev/ttyUSB0 ]'
}

# plug: plugs in a new adapter, with a new pseudo-terminal of its own (the
# old one may still hold bytes of a sender cut short), and waits for
# /dev/ttyUSB0 in the guest.
plug() {
    adapter=$((adapter + 1))
    monitor "chardev-add pty,id=ftdi$adapter"
    ftdi_pty=$(pty_of "ftdi$adapter") || return 1
    hold_pty "$ftdi_pty"
    ln -sfn "$ftdi_pty" "$work/host-config/tavinel/ports/COM3"
    monitor "device_add usb-serial,chardev=ftdi$adapter,id=adapter$adapter"
    guest_run 'i=0; while [ ! -e /dev/ttyUSB0 ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
               [ -e /dev/ttyUSB0 ]'
}
