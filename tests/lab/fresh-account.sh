# Run in the lab's guest (busybox sh), sourced with $work and $tools set:
# makes a fresh account, "lab" (uid 4242, in dialout), with an empty home,
# gives /dev/ttyUSB0 to dialout as udev would, installs tavinel-receive in
# /usr/local/bin, and starts the account's own systemd user manager, as a
# login would, in a control group of its own.
uid=4242
mount -t tmpfs tmpfs /host/home
mkdir -p /host/home/lab
chown $uid:$uid /host/home/lab
{ cat /host/etc/passwd; echo "lab:x:$uid:$uid:lab:/home/lab:/bin/sh"; } > /tmp/passwd
{ sed 's/^\(dialout:[^:]*:[^:]*:.*[^:]\)$/\1,lab/; s/^\(dialout:[^:]*:[^:]*:\)$/\1lab/' /host/etc/group
  echo "lab:x:$uid:"; } > /tmp/group
mount --bind /tmp/passwd /host/etc/passwd
mount --bind /tmp/group /host/etc/group
chgrp "$(grep '^dialout:' /tmp/group | cut -d: -f3)" /dev/ttyUSB0
chmod 660 /dev/ttyUSB0

mount -t tmpfs tmpfs /host/usr/local/bin
ln -s "$tools/tavinel-receive" /host/usr/local/bin/tavinel-receive

mkdir -p /host/run/user/$uid /host/run/systemd/system
chown $uid:$uid /host/run/user/$uid
chmod 700 /host/run/user/$uid
mount -t cgroup2 cgroup2 /sys/fs/cgroup
mkdir /sys/fs/cgroup/lab
chown -R $uid:$uid /sys/fs/cgroup/lab
echo $$ > /sys/fs/cgroup/lab/cgroup.procs
exec chroot /host /usr/bin/setpriv --reuid=$uid --regid=$uid --init-groups \
    /usr/bin/env -i HOME=/home/lab USER=lab LOGNAME=lab XDG_RUNTIME_DIR=/run/user/$uid \
    PATH=/usr/local/bin:/usr/bin:/bin /lib/systemd/systemd --user
