#!/usr/bin/env bash
# Builds the host program (and all that installing it takes) and runs it on
# the example file list, in all three styles.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/needs.sh
install_missing cmake g++ make
cmake --preset default -DBUILD_TESTING=OFF >/dev/null
# Everything the install step puts in place, so that the README's
# `cmake --install build` works right after this.
cmake --build --preset default -j "$(nproc)" >/dev/null
cd examples
for style in "" -m -w; do
    echo "== tarnwick $style objs.lst"
    ../build/tarnwick $style objs.lst
done
