#!/usr/bin/env bash
# Installs what the tests need, then runs every test: the whole suite on the
# normal build (the DOS program under DOSBox, the Windows program under
# Wine, their packages and the install included), the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzz target for a bounded time
# (FUZZ_SECONDS, 30 by default). TARNWICK_FREEDOS_IMAGE, where set, names a
# FreeDOS boot floppy that the DOS program's cases also run on, under QEMU.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/needs.sh
install_missing cmake g++ make binutils pkgconf zip libgtest-dev dosbox dosfstools clang libclang-rt-dev man-db groff-base mandoc dpkg-dev lintian \
    g++-mingw-w64-x86-64-posix wine wine64 qemu-system-x86 mtools bsdutils strace \
    g++-aarch64-linux-gnu qemu-user
jobs=$(nproc)

for preset in default sanitize; do
    echo "== tests: $preset"
    cmake --preset "$preset" -DTARNWICK_FREEDOS_IMAGE="${TARNWICK_FREEDOS_IMAGE:-}" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" >/dev/null
    ctest --preset "$preset" -j "$jobs"
done

echo "== fuzzing"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"

echo "== every test passed"
