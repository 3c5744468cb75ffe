#!/usr/bin/env bash
# Installs what the serial lab (tests/lab) needs besides the tests'
# packages: QEMU, and the makings of its guest. The guest's kernel is not
# installed: the lab fetches Debian's linux-image-amd64 with apt-get download
# and unpacks it in the build folder.
set -euo pipefail
cd "$(dirname "$0")"
bash install-test-deps.sh qemu-system-x86 busybox-static kmod cpio "$@"
