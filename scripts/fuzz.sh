#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (FUZZ_SECONDS,
# 60 by default) from the statement and band seeds. Inputs that once crashed
# are kept as seeds in fuzz/ofx and fuzz/cmc7.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SEGUNDOS=${FUZZ_SECONDS:-60}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCHEQUESVELT_TESTS=OFF -DCHEQUESVELT_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target fuzz_ofx fuzz_cmc7
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$corpus/ofx" "$corpus/cmc7" "$BUILD/achados"
"$BUILD/bin/fuzz_ofx" -dict=fuzz/ofx.dict -max_total_time="$SEGUNDOS" -print_final_stats=1 \
  -artifact_prefix="$BUILD/achados/ofx-" "$corpus/ofx" fuzz/ofx tests/fixtures/ofx tests/fixtures/importa
"$BUILD/bin/fuzz_cmc7" -max_total_time="$SEGUNDOS" -print_final_stats=1 \
  -artifact_prefix="$BUILD/achados/cmc7-" "$corpus/cmc7" fuzz/cmc7
