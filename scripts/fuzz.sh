#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ and runs each for a bounded time
# (seconds as the argument, 30 by default), from the seeds in tests/fuzz.
# Fails on any finding; the input that found it is kept in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/needs.sh
install_missing cmake make clang libclang-rt-dev
seconds=${1:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
status=0
# Runs fuzz target $1 for $2 seconds from the seeds of $3.
fuzz() {
    local target=$1 time=$2 seeds=$3 corpus
    corpus=$(mktemp -d)
    cp tests/fuzz/seeds/$seeds/* "$corpus"/
    if (cd build-fuzz && ./tests/fuzz/$target -max_total_time="$time" -print_final_stats=1 "$corpus" \
            >"$target.log" 2>&1); then
        echo "$target: $(grep -o 'stat::number_of_executed_units: [0-9]*' build-fuzz/$target.log | grep -o '[0-9]*$') runs, no finding"
    else
        echo "$target: FINDING"
        tail -n 40 build-fuzz/$target.log
        status=1
    fi
    rm -rf "$corpus"
}
for target in fuzz_scan fuzz_reader fuzz_table; do
    fuzz $target "$seconds" $target
done
# The reader's fuzzer once more with each block code a build may pin, a
# third of the time each, where this processor has the pin's feature.
for program in build-fuzz/tests/fuzz/fuzz_reader_*; do
    pin=${program##*_}
    if [ "$pin" != portable ] && ! grep -qw "$pin" /proc/cpuinfo; then
        echo "fuzz_reader_$pin: skipped, this processor has no $pin"
        continue
    fi
    fuzz fuzz_reader_$pin $(( (seconds + 2) / 3 )) fuzz_reader
done
exit $status
