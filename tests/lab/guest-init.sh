#!/bin/sh
# The lab guest's init: loads the drivers, mounts the host's root (read-only)
# with the lab's work folder (writable) at its own path in it, and makes that
# root the guest's own, so that the project's build runs there as it does on
# the host, and systemd, which will not run in a chroot, runs too. Then
# guest-agent.sh (lab_agent on the kernel command line) takes the host's
# commands; lab_work is the work folder's path.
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
# A checkout or a build folder under /tmp (the agent's or the work folder's
# path) stays in sight through the guest's own /tmp: each top folder is held
# aside while the tmpfs covers /tmp, then put back.
tops=
for path in "$lab_agent" "$lab_work"; do
    case $path in
    /tmp/?*) top=/tmp/$(echo "${path#/tmp/}" | cut -d/ -f1) ;;
    *) continue ;;
    esac
    case " $tops " in
    *" $top "*) ;;
    *) tops="$tops $top" ;;
    esac
done
kept=0
for top in $tops; do
    kept=$((kept + 1))
    mkdir -p "/kept/$kept" && mount --bind "/host$top" "/kept/$kept"
done
mount -t tmpfs tmpfs /host/tmp
mount -t tmpfs tmpfs /host/run
kept=0
for top in $tops; do
    kept=$((kept + 1))
    mkdir -p "/host$top"
    mount --move "/kept/$kept" "/host$top" || echo "lab: $top not kept"
done
mount -t 9p -o "$p9" work "/host$lab_work" || echo "lab: no work folder"
for fs in proc sys dev; do mount --move "/$fs" "/host/$fs"; done
mkdir -p /host/dev/pts
mount -t devpts devpts /host/dev/pts
exec switch_root /host /bin/busybox sh "$lab_agent"
