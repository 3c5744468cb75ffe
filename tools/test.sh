#!/usr/bin/env bash
# Builds everything and runs every test (widgets offscreen), then the
# reception core cross-built for Windows and tested under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

# Tests built even where this build folder was first set up without them.
cmake --preset release -DBUILD_TESTING=ON
cmake --build --preset release
ctest --preset release

cmake --preset mingw
cmake --build --preset mingw
ctest --preset mingw
