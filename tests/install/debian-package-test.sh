#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a scratch
# root and checks what a user's system would get: every file in its place, the
# declared dependencies, a menu entry whose program and icon the package holds,
# man pages that render, tools that tell their version, programs without a
# RUNPATH, lintian's verdict, and a receiver that starts and waits for the user.
set -euo pipefail

cpack=$1
build_dir=$2
version=$3
source_dir=$4
# "lintian" for the release build's package; "skip-lintian" for the others.
verdict=$5

app_id=org.tavinel.receiver
tools=(tavinel-send tavinel-port tavinel-receive)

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
    sed -n "s/^$1=//p" "$root/usr/share/applications/$app_id.desktop"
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
for dependency in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins libssl3; do
    grep -qxF "$dependency" <<<"$declared" || fail "Depends does not name $dependency"
done
[[ $(dpkg-deb -f "$deb" Recommends) == qt6-translations-l10n ]] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

echo "Checking the unpacked files"
root=$scratch/root
dpkg -x "$deb" "$root"
for program in tavinel "${tools[@]}"; do
    [[ -x $root/usr/bin/$program ]] || fail "usr/bin/$program missing or not executable"
done
for file in copyright changelog.gz README.md.gz; do
    [[ -f $root/usr/share/doc/tavinel/$file ]] || fail "usr/share/doc/tavinel/$file missing"
done
[[ -f $root/usr/share/applications/$app_id.desktop ]] || fail "desktop entry $app_id.desktop missing"
# Where systemctl --user finds the drop-folder unit.
[[ -f "$root/usr/lib/systemd/user/tavinel-receive@.service" ]] || fail "the unit tavinel-receive@.service missing"
[[ -f $root/usr/share/locale/fr/LC_MESSAGES/tavinel.mo ]] || fail "the tools' French catalogue missing"
# Where bash-completion looks for a command's completion, by its name.
for program in tavinel "${tools[@]}"; do
    completion=$root/usr/share/bash-completion/completions/$program
    [[ -f $completion ]] || fail "the completion for $program missing"
    bash --norc --noprofile -c 'source "$1" && complete -p "$2"' bash "$completion" "$program" >/dev/null ||
        fail "usr/share/bash-completion/completions/$program completes no $program"
done
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
[[ -f $metainfo ]] || fail "metainfo missing"

echo "Checking the menu entry and the software-centre data"
exec_name=$(desktop_key Exec)
[[ -x $root/usr/bin/${exec_name%% *} ]] || fail "the desktop entry starts '$exec_name', which the package does not hold"
# X11 desktops tie the window to its entry by the window class, which Qt takes
# from the executable's name.
[[ $(desktop_key StartupWMClass) == "${exec_name%% *}" ]] ||
    fail "StartupWMClass '$(desktop_key StartupWMClass)' is not the window's class '${exec_name%% *}'"
metainfo_text() {
    sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo"
}
[[ $(metainfo_text id) == "$app_id" ]] || fail "metainfo id $(metainfo_text id)"
[[ $(metainfo_text launchable) == "$app_id.desktop" ]] || fail "metainfo launchable $(metainfo_text launchable)"
# The screenshot is the repository's, served under the homepage that the
# package names.
homepage=$(dpkg-deb -f "$deb" Homepage)
[[ $(metainfo_text url) == "$homepage" ]] || fail "metainfo homepage $(metainfo_text url), package's $homepage"
screenshot=$(metainfo_text image)
[[ $screenshot == "$homepage"* ]] || fail "screenshot $screenshot is not under $homepage"
screenshot_file=$source_dir/${screenshot#"$homepage"}
[[ -f $screenshot_file ]] || fail "the screenshot $screenshot is not in the repository"
declared=$(sed -n 's|.*<image [^>]*width="\([0-9]*\)" height="\([0-9]*\)".*|\1x\2|p' "$metainfo")
[[ $(png_size "$screenshot_file") == "$declared" ]] ||
    fail "the screenshot is $(png_size "$screenshot_file"), the metainfo says $declared"
# The menu entry names the icon by the application id; the program's name
# finds it too.
[[ $(desktop_key Icon) == "$app_id" ]] || fail "the desktop entry's icon is $(desktop_key Icon), not $app_id"
for icon in "$app_id" tavinel; do
    for size in 16x16 32x32 48x48 128x128; do
        png=$root/usr/share/icons/hicolor/$size/apps/$icon.png
        [[ -f $png ]] || fail "icon $size/apps/$icon.png missing"
        [[ $(png_size "$png") == "$size" ]] || fail "icon in $size is $(png_size "$png")"
    done
    [[ -f $root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "scalable icon $icon.svg missing"
done
# Changelog and software-centre data name every program.
for program in tavinel "${tools[@]}"; do
    grep -qF "<binary>$program</binary>" "$metainfo" || fail "the metainfo does not provide $program"
    zgrep -qw -- "$program" "$root/usr/share/doc/tavinel/changelog.gz" || fail "the changelog does not name $program"
done
# The metainfo's launchable must name a desktop entry that the tree holds.
appstreamcli validate-tree --no-net --pedantic --strict "$root"

echo "Checking the programs and their man pages"
for program in tavinel "${tools[@]}"; do
    # Installed programs find their libraries in the system's places.
    if readelf -d "$root/usr/bin/$program" | grep -E 'RUNPATH|RPATH'; then
        fail "$program carries a RUNPATH"
    fi
    page=$root/usr/share/man/man1/$program.1.gz
    [[ -f $page ]] || fail "man page $program.1.gz missing"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$scratch/page.txt")
    [[ -z $warnings ]] || fail "man -l $program.1.gz warns: $warnings"
    grep -qE "^ +$program - " "$scratch/page.txt" || fail "the man page of $program has no NAME line"
done
for tool in "${tools[@]}"; do
    LC_ALL=C "$root/usr/bin/$tool" --help | grep -q "^Usage: $tool" || fail "$tool --help"
    actual=$(LC_ALL=C "$root/usr/bin/$tool" --version | head -n1)
    [[ $actual == "$tool (Tavinel Receiver) $version" ]] || fail "$tool --version prints '$actual'"
done

if [[ $verdict == lintian ]] && command -v lintian >/dev/null; then
    echo "Asking lintian"
    # As root lintian warns about itself on stderr; only its tags count.
    # The information tags that remain are lintian's guesses gone wrong, as
    # the README explains: programs built with _FORTIFY_SOURCE whose every
    # copy has a size known only at run time, so nothing is left to fortify;
    # French words of the window's texts, written without accents, taken for
    # misspelt English.
    findings=$(lintian --pedantic --display-info --tag-display-limit 0 "$deb" 2>/dev/null |
        grep -vE '^I: tavinel: (hardening-no-fortify-functions|spelling-error-in-binary (Acces Access|serie series|complet complete)) ' ||
        true)
    [[ -z $findings ]] || fail "lintian --pedantic finds:"$'\n'"$findings"
fi

echo "Starting the installed receiver"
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
