#!/usr/bin/env bash
# Installs what the tests and benchmarks need besides the build's own
# packages, only what is missing.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    libgtest-dev
    # the Windows window: rsvg-convert and ImageMagick make its bitmaps and
    # icon; its test types with xdotool and takes screenshots with
    # ImageMagick's import, Wine drawing with its own fonts; the installer's
    # test lists the zip with unzip
    librsvg2-bin imagemagick xdotool fonts-wine unzip
    # a French locale and the C library's French messages for the tools'
    # language tests, which python3 runs
    locales libc-l10n python3
    # the accessibility tests switch Qt's accessibility on as a screen reader would
    qt6-base-private-dev
    # the install tests: validators of the menu entry and the metainfo
    desktop-file-utils appstream
    # the package test: Debian's own verdict on the .deb, its pages rendered
    lintian man-db
    # a pseudo-terminal pair made as most users make one, for the tools' tests
    socat
    # the ending notice's test: a session bus and its monitor, a notification
    # server drawing on a virtual display under a window manager, xprop
    dbus-daemon dbus-bin dunst xvfb openbox x11-utils
    # the window bench on a desktop: the accessibility bus and its registry,
    # and the listener that stands in for a screen reader
    at-spi2-core python3-dbus python3-gi
    # what a burst costs, split by hand as docs/performance.md tells
    linux-perf strace
    # the Windows build and its tests: MinGW-w64 with posix threads (the
    # win32-thread one lacks std::thread and std::mutex in C++20),
    # GoogleTest's sources to build with it, Wine to run them; NSIS for the
    # installer
    g++-mingw-w64-x86-64-posix googletest wine wine64 nsis
)
bash install-build-deps.sh "${packages[@]}" "$@"
