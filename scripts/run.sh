#!/usr/bin/env bash
# Builds the program (Release) and starts it. When the program's folder holds no
# database yet, the installer's tool makes a first one there.
#   scripts/run.sh [--pasta DIR]      (default: the folder of the executable)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${BUILD_DIR:-build-release}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCHEQUESVELT_TESTS=OFF -DCHEQUESVELT_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target ChequesVELT criabanco
BIN="$PWD/$BUILD/bin"
PASTA="$BIN"
if [ "${1:-}" = "--pasta" ] && [ -n "${2:-}" ]; then PASTA="$2"; mkdir -p "$PASTA"; fi
if [ ! -f "$PASTA/Cheques.her" ]; then
  "$BIN/criabanco" --pasta "$PASTA"
fi
exec "$BIN/ChequesVELT" --pasta "$PASTA"
