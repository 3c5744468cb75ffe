#!/usr/bin/env bash
# Builds everything and runs every test (widgets offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release
cmake --build --preset release
ctest --preset release
