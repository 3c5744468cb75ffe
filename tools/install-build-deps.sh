#!/usr/bin/env bash
# Installs the Debian packages that building and running the program need,
# only those that are missing. What the tests need besides is
# install-test-deps.sh's.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev
    # the SHA-256 that the tools print
    libssl-dev
    # XXH3, which checks the received file (headers only)
    libxxhash-dev
    fonts-dejavu-core
    # the man pages: tools' pages from their --help, the window's from scdoc
    help2man scdoc
    # the tools' catalogues (msgfmt, xgettext)
    gettext
    # Qt's own dialogs in the desktop's language
    qt6-translations-l10n
    # the .deb's library dependency scan
    dpkg-dev file
)
# Callers may ask for more: the tests' packages, clang for the fuzzer.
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
