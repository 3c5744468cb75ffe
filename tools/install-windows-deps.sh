#!/usr/bin/env bash
# Installs what the Windows build and its tests need besides the build's own
# packages: MinGW-w64 with posix threads (the win32-thread variant lacks
# std::thread and std::mutex in C++20), GoogleTest's sources to build with
# it, Wine to run the tests, and NSIS for the installer.
set -euo pipefail
cd "$(dirname "$0")"
bash install-build-deps.sh g++-mingw-w64-x86-64-posix googletest wine wine64 nsis "$@"
