# Sourced by a job in the lab's guest, with $work and $tools set:
# makes a fresh account, "lab" (uid 4242, in dialout), with an empty home,
# gives /dev/ttyUSB0 to dialout as udev would, installs tavinel-receive in
# /usr/local/bin, and starts the account's own systemd user manager, as a
# login would, in a control group of its own.
uid=4242
mount -t tmpfs tmpfs /home
mkdir -p /home/lab
chown $uid:$uid /home/lab
{ cat /etc/passwd; echo "lab:x:$uid:$uid:lab:/home/lab:/bin/sh"; } > /run/lab-passwd
{ sed 's/^\(dialout:[^:]*:[^:]*:.*[^:]\)$/\1,lab/; s/^\(dialout:[^:]*:[^:]*:\)$/\1lab/' /etc/group
  echo "lab:x:$uid:"; } > /run/lab-group
mount --bind /run/lab-passwd /etc/passwd
mount --bind /run/lab-group /etc/group
chgrp "$(grep "^dialout:" /run/lab-group | cut -d: -f3)" /dev/ttyUSB0
chmod 660 /dev/ttyUSB0

mount -t tmpfs tmpfs /usr/local/bin
ln -s "$tools/tavinel-receive" /usr/local/bin/tavinel-receive

mkdir -p /run/user/$uid /run/systemd/system
chown $uid:$uid /run/user/$uid
chmod 700 /run/user/$uid
mount -t cgroup2 cgroup2 /sys/fs/cgroup
mkdir /sys/fs/cgroup/lab
chown -R $uid:$uid /sys/fs/cgroup/lab
echo $$ > /sys/fs/cgroup/lab/cgroup.procs
exec /usr/bin/setpriv --reuid=$uid --regid=$uid --init-groups \
    /usr/bin/env -i HOME=/home/lab USER=lab LOGNAME=lab XDG_RUNTIME_DIR=/run/user/$uid \
    PATH=/usr/local/bin:/usr/bin:/bin /lib/systemd/systemd --user
