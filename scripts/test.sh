#!/usr/bin/env bash
# Installs what the tests need, then runs every test: the whole suite on the
# normal build (the DOS program under DOSBox, the Windows program under
# Wine, their packages and the install included), the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzz target for a bounded time
# (FUZZ_SECONDS, 30 by default). TARNWICK_FREEDOS_IMAGE, where set, names a
# FreeDOS boot floppy that the DOS program's cases also run on, under QEMU.
# The Linux program and its host tests are built once more by clang++, any
# warning an error. Builds and tests use every core, or as many jobs as
# `-j N` or CTEST_PARALLEL_LEVEL says.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
while [ $# -gt 0 ]; do
    case $1 in
    -j) jobs=${2:?-j needs a number}; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) echo "usage: $0 [-j jobs]" >&2; exit 2 ;;
    esac
done
case $jobs in
'' | *[!0-9]* | 0) echo "$0: jobs must be a number above 0, not '$jobs'" >&2; exit 2 ;;
esac
export CTEST_PARALLEL_LEVEL=$jobs
. scripts/needs.sh
# CMake and the fuzzers' compiler, then what each platform's description
# and its runners name.
install_missing cmake clang libclang-rt-dev
# shellcheck disable=SC2046
install_missing $(cmake -P cmake/debian_packages.cmake)

for preset in default sanitize clang; do
    echo "== tests: $preset"
    cmake --preset "$preset" -DTARNWICK_FREEDOS_IMAGE="${TARNWICK_FREEDOS_IMAGE:-}" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" >/dev/null
    ctest --preset "$preset" -j "$jobs"
done

echo "== fuzzing"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"

echo "== every test passed"
