#!/usr/bin/env bash
# Builds the host program and runs it on the example file list, in all three
# styles.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/needs.sh
install_missing cmake g++ make
cmake -S . -B build >/dev/null
cmake --build build --target tarnwick -j "$(nproc)" >/dev/null
cd examples
for style in "" -m -w; do
    echo "== tarnwick $style objs.lst"
    ../build/tarnwick $style objs.lst
done
