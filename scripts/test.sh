#!/usr/bin/env bash
# Installs what the tests need, then runs every test: the whole suite on the
# normal build (the DOS program under DOSBox included), the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target
# for a bounded time (FUZZ_SECONDS, 30 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/needs.sh
install_missing cmake g++ make binutils libgtest-dev dosbox clang libclang-rt-dev
jobs=$(nproc)

echo "== tests"
cmake -S . -B build -DBUILD_TESTING=ON >/dev/null
cmake --build build -j "$jobs" >/dev/null
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== tests under the sanitizers"
cmake -S . -B build-sanitize -DBUILD_TESTING=ON -DTARNWICK_SANITIZE=ON -DTARNWICK_DOS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-sanitize -j "$jobs" >/dev/null
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== fuzzing"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"

echo "== every test passed"
