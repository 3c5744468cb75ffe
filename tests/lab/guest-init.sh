#!/bin/sh
# The lab guest's init: loads the drivers, mounts the host's root (read-only)
# and the lab's work folder (writable) at the same path as on the host, then
# runs each command the host drops into the work folder as cmd.N, in the
# background, leaving its process id in pid.N, its output in out.N and its
# exit status in rc.N.
# The kernel command line gives lab_work, the work folder's host path.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev

while read -r module; do
    insmod "/modules/$module" || echo "lab: insmod $module failed"
done < /modules/order

p9='trans=virtio,version=9p2000.L,msize=262144'
mount -t 9p -o "$p9,ro" host /host || echo "lab: no host root"
work=/host$lab_work
mount -t 9p -o "$p9" work "$work" || echo "lab: no work folder"
for fs in proc sys dev; do mount --bind "/$fs" "/host/$fs"; done
mkdir -p /dev/pts
mount -t devpts devpts /host/dev/pts
mount -t tmpfs tmpfs /host/tmp
mount -t tmpfs tmpfs /host/run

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
