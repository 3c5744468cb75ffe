#!/usr/bin/env bash
# Builds everything and runs every test (widgets offscreen), then the
# reception core cross-built for Windows and tested under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release
cmake --build --preset release
ctest --preset release

cmake --preset mingw
cmake --build --preset mingw
ctest --preset mingw
