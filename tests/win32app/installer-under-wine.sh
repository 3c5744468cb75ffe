#!/usr/bin/env bash
# The Windows installer and archive, made by cpack from the build, then the
# installer run silently in a Wine prefix of its own: the programs in
# Program Files, a Start-menu entry, an uninstall entry; then the
# uninstaller, silent too, leaving none of them.
#
#   installer-under-wine.sh CPACK_CONFIG VERSION WINE_RUN PROGRAM...
set -uo pipefail

config=$(realpath "$1")
version=$2
wine_run=$(realpath "$3")
shift 3
programs=("$@")

work=$(mktemp -d "${TMPDIR:-/tmp}/tavinel-installer.XXXXXX")
export WINEPREFIX=$work/prefix
trap '"$wine_run" --stop "$WINEPREFIX"; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$config" -B "$work/package" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
installer=$work/package/tavinel-$version-win64.exe
archive=$work/package/tavinel-$version-win64.zip
[[ -f $installer ]] || fail "no $(basename "$installer")"
[[ -f $archive ]] || fail "no $(basename "$archive")"
listing=$(unzip -Z1 "$archive")
for program in "${programs[@]}"; do
    grep -qx "tavinel-$version-win64/bin/$program" <<<"$listing" || fail "the archive lacks $program"
done
echo "Made $(basename "$installer") and $(basename "$archive")"

folder="$WINEPREFIX/drive_c/Program Files/Tavinel Receiver"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

"$wine_run" "$WINEPREFIX" "$installer" /S || fail "the installer failed"
for program in "${programs[@]}"; do
    [[ -f $folder/bin/$program ]] || fail "$program is not installed"
done
start_menu_entry() { [[ -n $(find "$WINEPREFIX/drive_c" -name 'Tavinel Receiver.lnk') ]]; }
uninstall_entry() { "$wine_run" "$WINEPREFIX" reg query "$uninstall_key" /s | grep -c 'Tavinel Receiver' >/dev/null; }
start_menu_entry || fail "no Start-menu entry"
uninstall_entry || fail "no uninstall entry"
echo "Installed silently"

"$wine_run" "$WINEPREFIX" "$folder/Uninstall.exe" /S || fail "the uninstaller failed"
# The uninstaller runs a copy of itself and returns at once.
until=$((SECONDS + 90))
while [[ -e $folder/bin ]]; do
    ((SECONDS < until)) || fail "the programs are still installed"
    sleep 0.5
done
start_menu_entry && fail "the Start-menu entry is left"
uninstall_entry && fail "the uninstall entry is left"
echo "Uninstalled silently"
