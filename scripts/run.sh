#!/usr/bin/env bash
# Builds the program (Release) and starts it. When the program's folder holds no
# database yet, the installer's tool makes a first one there.
#   scripts/run.sh [--pasta DIR]
# The default folder is the user's data folder ($XDG_DATA_HOME/ChequesVELT, or
# ~/.local/share/ChequesVELT), never the build folder: deleting a build deletes no data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${BUILD_DIR:-build-release}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCHEQUESVELT_TESTS=OFF -DCHEQUESVELT_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target ChequesVELT criabanco chequesvelt_sqlite
BIN="$PWD/$BUILD/bin"
PASTA="${XDG_DATA_HOME:-$HOME/.local/share}/ChequesVELT"
if [ "${1:-}" = "--pasta" ] && [ -n "${2:-}" ]; then PASTA="$2"; fi
mkdir -p "$PASTA"
if [ ! -e "$PASTA/Cheques.her" ]; then
  "$BIN/criabanco" --pasta "$PASTA"
fi
exec "$BIN/ChequesVELT" --pasta "$PASTA"
