#!/usr/bin/env bash
# Builds everything and runs every test with CTest, in parallel, on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${BUILD_DIR:-build}
# the benchmarks are not run here: CI builds them on its own
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug} -DCHEQUESVELT_BENCH=${BENCH:-OFF} >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest -j"$(nproc)" --output-on-failure --timeout 120 "$@"
