#!/usr/bin/env bash
# The option module's header compiles warning-free as C99 and C11 and as
# C++11 to C++23, with gcc and clang; in C11, rows whose target does not
# match their kind fail to compile, as in C++ (row_mismatch_test.sh).
set -euo pipefail
source=$1
header=$source/options/options.h
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
printf '#include "%s"\nint main(void) { return OPT_END + 1; }\n' "$header" >"$out/use.c"
cp "$out/use.c" "$out/use.cpp"
check() {  # compiler, standard, file
    if ! LC_ALL=C "$1" -std="$2" -Wall -Wextra -pedantic -Werror -fsyntax-only "$3" >"$out/log" 2>&1; then
        cat "$out/log"
        echo "options header: $1 -std=$2 warns or fails"
        status=1
    fi
}
# In C11 and later, with the row makers too (the matching table).
for compiler in gcc clang; do
    command -v $compiler >/dev/null || continue
    for standard in c99 c11 c17; do check $compiler $standard "$out/use.c"; done
    cp "$source/tests/consumer_c/mismatch.c" "$out/table.c"
    sed -i "s|../../options/options.h|$header|; s|^#if CASE == 0|#if 1|; s|^#elif CASE.*|#elif 0|" "$out/table.c"
    for standard in c11 c17; do check $compiler $standard "$out/table.c"; done
done
for compiler in g++ clang++; do
    command -v $compiler >/dev/null || continue
    for standard in c++11 c++14 c++17 c++20 c++2b; do check $compiler $standard "$out/use.cpp"; done
done

[ $status -eq 0 ] || exit $status
echo "options header: C99, C11, C++11 to C++23 warning-free"
# Mismatched C11 rows, each refused for want of a _Generic association.
bash "$source/tests/row_mismatch_test.sh" gcc "$source/tests/consumer_c/mismatch.c" c11 _Generic
