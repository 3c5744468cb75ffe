#!/usr/bin/env bash
# Builds the lab's guest in DIR from Debian's packages: Debian's own kernel
# (fetched with apt-get download and unpacked, never installed) and an
# initramfs of busybox, the modules the lab needs and guest-init.sh.
# Does nothing when DIR already holds a guest made from the same kernel.
#   make-guest.sh DIR
set -euo pipefail
dir=$1
here=$(cd "$(dirname "$0")" && pwd)

# The drivers under test, the USB monitor that shows what ftdi_sio tells the
# adapter, and the shared folders; their dependencies come from the modules
# themselves.
wanted=(xhci_pci ftdi_sio usbmon virtio_pci 9pnet_virtio 9p)

kernel_package=$(apt-cache depends linux-image-amd64 2>/dev/null |
    awk '$1 == "Depends:" && $2 ~ /^linux-image-[0-9]/ { print $2; exit }')
if [[ -z $kernel_package ]]; then
    echo "make-guest: apt knows no linux-image-amd64 (run apt-get update)" >&2
    exit 1
fi
# A guest is made again for a new kernel or new makings.
made_from="$kernel_package $(cat "$0" "$here/guest-init.sh" | sha256sum | cut -c1-16)"
if [[ -f $dir/made-from && $(<"$dir/made-from") == "$made_from" ]]; then
    exit 0
fi

rm -rf "$dir"
mkdir -p "$dir/deb" "$dir/initramfs"/{bin,modules,proc,sys,dev,host,tmp}
(cd "$dir/deb" && apt-get download -q "$kernel_package" 2>&1 | grep -v '^W: Download is performed unsandboxed' >&2 || true)
deb=$(ls "$dir"/deb/*.deb)
dpkg -x "$deb" "$dir/kernel"
version=${kernel_package#linux-image-}
cp "$dir/kernel/boot/vmlinuz-$version" "$dir/vmlinuz"
modules=$dir/kernel/lib/modules/$version

module_file() {
    find "$modules" -name "$1.ko" -o -name "${1//_/-}.ko" | head -n 1
}

# Depth first, so that each module comes after what it depends on.
declare -A loaded=()
order=()
add_module() {
    local name=${1//-/_} file dependency
    [[ -n ${loaded[$name]:-} ]] && return 0
    loaded[$name]=1
    file=$(module_file "$name")
    [[ -n $file ]] || { echo "make-guest: no module $name in $deb" >&2; exit 1; }
    for dependency in $(modinfo -F depends "$file" | tr ',' ' '); do
        add_module "$dependency"
    done
    cp "$file" "$dir/initramfs/modules/"
    order+=("$(basename "$file")")
}
for module in "${wanted[@]}"; do add_module "$module"; done
printf '%s\n' "${order[@]}" > "$dir/initramfs/modules/order"

cp /bin/busybox "$dir/initramfs/bin/busybox"
ln -s busybox "$dir/initramfs/bin/sh"
cp "$here/guest-init.sh" "$dir/initramfs/init"
chmod +x "$dir/initramfs/init"
(cd "$dir/initramfs" && find . | cpio -o -H newc --quiet) > "$dir/initramfs.cpio"

rm -rf "$dir/kernel" "$dir/deb"
echo "$made_from" > "$dir/made-from"
echo "make-guest: $kernel_package with ${order[*]}"
