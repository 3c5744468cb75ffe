#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a scratch
# root and checks what a user's system would get: every file in its place, the
# declared dependencies, a menu entry whose program and icon the package holds,
# and a receiver that starts and waits for the user.
set -euo pipefail

cpack=$1
build_dir=$2
version=$3

scratch=$(mktemp -d)
receiver=
cleanup() {
    [[ -z $receiver ]] || kill "$receiver" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Width and height from the PNG header (IHDR, big-endian, bytes 16 to 23).
png_size() {
    local b
    read -ra b < <(od -An -tu1 -j16 -N8 "$1")
    echo "$((b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]))x$((b[4] << 24 | b[5] << 16 | b[6] << 8 | b[7]))"
}

desktop_key() {
    sed -n "s/^$1=//p" "$root/usr/share/applications/tavinel.desktop"
}

"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out"
packages=("$scratch"/out/*.deb)
[[ ${#packages[@]} -eq 1 && -f ${packages[0]} ]] || fail "expected one package, found: ${packages[*]}"
deb=${packages[0]}

echo "Checking the control fields"
[[ $(dpkg-deb -f "$deb" Package) == tavinel ]] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
declared=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for dependency in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -qxF "$dependency" <<<"$declared" || fail "Depends does not name $dependency"
done
[[ $(dpkg-deb -f "$deb" Recommends) == qt6-translations-l10n ]] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

echo "Checking the unpacked files"
root=$scratch/root
dpkg -x "$deb" "$root"
for program in tavinel tavinel-send tavinel-port; do
    [[ -x $root/usr/bin/$program ]] || fail "usr/bin/$program missing or not executable"
done
[[ -f $root/usr/share/applications/tavinel.desktop ]] || fail "desktop entry missing"
[[ -f $root/usr/share/metainfo/org.tavinel.receiver.metainfo.xml ]] || fail "metainfo missing"

exec_name=$(desktop_key Exec)
[[ -x $root/usr/bin/${exec_name%% *} ]] || fail "the desktop entry starts '$exec_name', which the package does not hold"
icon=$(desktop_key Icon)
for size in 16x16 32x32 48x48 128x128; do
    png=$root/usr/share/icons/hicolor/$size/apps/$icon.png
    [[ -f $png ]] || fail "icon $size/apps/$icon.png missing"
    [[ $(png_size "$png") == "$size" ]] || fail "icon in $size is $(png_size "$png")"
done
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "scalable icon $icon.svg missing"
# The metainfo's launchable must name a desktop entry that the tree holds.
appstreamcli validate-tree --no-net --pedantic --strict "$root"

echo "Starting the installed programs"
"$root/usr/bin/tavinel-send" --help | grep -q '^Usage: tavinel-send' || fail "tavinel-send --help"
"$root/usr/bin/tavinel-port" --help | grep -q '^Usage: tavinel-port' || fail "tavinel-port --help"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/tavinel" &
receiver=$!
# The window is modal and waits for the user: it must still be there.
sleep 1
if ! kill -0 "$receiver" 2>/dev/null; then
    status=0
    wait "$receiver" || status=$?
    receiver=
    fail "the installed tavinel ended on its own, status $status"
fi
# SIGTERM, as at logout, is a close request: the program ends normally.
kill -TERM "$receiver"
status=0
wait "$receiver" || status=$?
receiver=
[[ $status -eq 0 ]] || fail "tavinel ended with status $status on SIGTERM, not as closed"
echo "The package is complete and the receiver starts"
