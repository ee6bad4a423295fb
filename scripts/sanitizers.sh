#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan in a folder of its own and
# runs the whole suite there; any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCHEQUESVELT_SANITIZERS=ON \
  -DCHEQUESVELT_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Qt's allocations kept until exit are not leaks of ours
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$BUILD"
ctest -j"$(nproc)" --output-on-failure --timeout 600 "$@"
