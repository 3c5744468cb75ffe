#!/usr/bin/env bash
# Installs the build into a scratch prefix as `cmake --install` does, removes
# it again by its manifest as the README says, and checks that nothing is
# left: no file, and no folder of the project's own.
set -euo pipefail

build_dir=$1
uninstall_script=$2

scratch=$(mktemp -d)
# A component of its own keeps the manifest of a real installation from this
# build (install_manifest.txt) as it is.
manifest=$build_dir/install_manifest_Unspecified.txt
trap 'rm -rf "$scratch" "$manifest"' EXIT

cmake --install "$build_dir" --prefix "$scratch/usr" --component Unspecified >/dev/null
[[ -f $scratch/usr/share/doc/tavinel/copyright ]] || { echo "FAIL: the installation holds no copyright" >&2; exit 1; }
cmake -DMANIFEST="$manifest" -P "$uninstall_script" >/dev/null

left=$(find "$scratch/usr" \( -type f -o -type l -o -name '*tavinel*' \) -print)
if [[ -n $left ]]; then
    echo "FAIL: left after uninstalling:"$'\n'"$left" >&2
    exit 1
fi
echo "Uninstalling leaves nothing of the project"
