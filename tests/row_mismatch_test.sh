#!/usr/bin/env bash
# Every case of row_mismatch.cpp but the first must fail to compile, each
# for want of a row maker that takes its target: a row built from its
# target's type cannot be wrong.
set -euo pipefail
compiler=$1
source=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build() { LC_ALL=C "$compiler" -std=c++11 -Wall -Wextra -Werror -fsyntax-only -DCASE="$1" "$source" >"$out/log" 2>&1; }
build 0 || { cat "$out/log"; echo "row mismatch: the matching table does not compile"; exit 1; }
status=0
for case in 1 2 3 4 5 6 7; do
    if build "$case"; then
        echo "row mismatch: case $case compiled"
        status=1
    elif ! grep -Eq "no matching function for call to '?option_|invalid conversion from .* to '?u?int16_t\*" "$out/log"; then
        cat "$out/log"
        echo "row mismatch: case $case failed for another reason"
        status=1
    fi
done
[ $status -eq 0 ] && echo "row mismatch: 7 mismatched rows refused at compile time"
exit $status
