#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need,
# only those that are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev libgtest-dev
    # the SHA-256 that checks the received file and that the tools print
    libssl-dev
    # a pseudo-terminal pair made as most users make one, for the tools' tests
    socat
    fonts-dejavu-core
    # the man pages: tools' pages from their --help, the window's from scdoc
    help2man scdoc
    # the tools' catalogues (msgfmt, xgettext); a French locale and the C
    # library's French messages for their language tests, which python3 runs
    gettext locales libc-l10n python3
    # the accessibility tests switch Qt's accessibility on as a screen reader would
    qt6-base-private-dev
    # Qt's own dialogs in French, which the translations tests check
    qt6-translations-l10n
    # the install tests: validators, and the .deb's library dependency scan
    desktop-file-utils appstream dpkg-dev file
    # the package test: Debian's own verdict on the .deb, its pages rendered
    lintian man-db
    # the ending notice's test: a session bus and its monitor, a notification
    # server drawing on a virtual display under a window manager, xprop
    dbus-daemon dbus-bin dunst xvfb openbox x11-utils
)
# Callers may ask for more: CI adds clang for the fuzzer.
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
