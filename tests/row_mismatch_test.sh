#!/usr/bin/env bash
# Every case of a row-mismatch source (row_mismatch.cpp for C++, or
# consumer_c/mismatch.c for C11) but the first must fail to compile, each
# for want of a row maker that takes its target: a row built from its
# target's type cannot be wrong. Arguments: the compiler, the source, and
# optionally the standard and the text the compiler's refusal must hold.
set -euo pipefail
compiler=$1
source=$2
standard=${3:-c++11}
refusal=${4:-"no matching function for call to '?option_|invalid conversion from .* to '?u?int16_t\\*"}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build() { LC_ALL=C "$compiler" -std="$standard" -Wall -Wextra -pedantic -Werror -fsyntax-only -DCASE="$1" "$source" >"$out/log" 2>&1; }
build 0 || { cat "$out/log"; echo "row mismatch: the matching table does not compile"; exit 1; }
cases=$(grep -c '^#elif CASE == ' "$source")
status=0
for case in $(seq 1 "$cases"); do
    if build "$case"; then
        echo "row mismatch: case $case compiled"
        status=1
    elif ! grep -Eq "$refusal" "$out/log"; then
        cat "$out/log"
        echo "row mismatch: case $case failed for another reason"
        status=1
    fi
done
[ $status -eq 0 ] && echo "row mismatch: $cases mismatched rows refused at compile time ($standard)"
exit $status
