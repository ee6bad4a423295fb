#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (FUZZ_SECONDS,
# 60 by default) from the statement, band and exchange-file seeds. Inputs that once
# crashed are kept as seeds in fuzz/ofx, fuzz/cmc7 and tests/fixtures/intercambio.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SEGUNDOS=${FUZZ_SECONDS:-60}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCHEQUESVELT_TESTS=OFF -DCHEQUESVELT_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target fuzz_ofx fuzz_cmc7 fuzz_pacote
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$corpus/ofx" "$corpus/cmc7" "$corpus/pacote" "$BUILD/achados"
"$BUILD/bin/fuzz_ofx" -dict=fuzz/ofx.dict -max_total_time="$SEGUNDOS" -print_final_stats=1 \
  -artifact_prefix="$BUILD/achados/ofx-" "$corpus/ofx" fuzz/ofx tests/fixtures/ofx tests/fixtures/importa
"$BUILD/bin/fuzz_cmc7" -max_total_time="$SEGUNDOS" -print_final_stats=1 \
  -artifact_prefix="$BUILD/achados/cmc7-" "$corpus/cmc7" fuzz/cmc7
"$BUILD/bin/fuzz_pacote" -max_total_time="$SEGUNDOS" -print_final_stats=1 \
  -artifact_prefix="$BUILD/achados/pacote-" "$corpus/pacote" fuzz/pacote tests/fixtures/intercambio
