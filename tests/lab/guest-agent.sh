# The lab guest's first process once the host's root is its own (see
# guest-init.sh): runs each command the host drops into the work folder
# ($lab_work) as cmd.N, in the background, leaving its process id in pid.N,
# its output in out.N and its exit status in rc.N.
export PATH=/usr/bin:/bin
work=$lab_work

# What ftdi_sio sends the adapter, its modem-line and handshaking requests
# among it, for the host to read.
mount -t debugfs debugfs /sys/kernel/debug
cat /sys/kernel/debug/usb/usbmon/0u > "$work/usbmon.log" &

echo "lab: ready"
n=1
while :; do
    if [ -e "$work/cmd.$n" ]; then
        (
            sh "$work/cmd.$n" > "$work/out.$n" 2>&1 &
            echo $! > "$work/pid.$n"
            wait $!
            echo $? > "$work/rc.$n.part"
            mv "$work/rc.$n.part" "$work/rc.$n"
        ) &
        n=$((n + 1))
    else
        sleep 0.1
    fi
done
