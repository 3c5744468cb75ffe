#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a bounded
# time (seconds, default 60) from its committed corpus. New inputs go to the
# build folder; a failing input is kept there and printed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}

cmake --preset fuzz
cmake --build --preset fuzz

work=build/fuzz/corpus/byte_count
artifacts=build/fuzz/artifacts/
mkdir -p "$work" "$artifacts"
build/fuzz/fuzz/byte_count_fuzzer \
    -max_total_time="$seconds" -max_len=80 -print_final_stats=1 \
    -dict=fuzz/byte_count.dict -artifact_prefix="$artifacts" \
    "$work" fuzz/corpus/byte_count
