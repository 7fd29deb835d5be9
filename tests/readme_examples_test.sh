#!/usr/bin/env bash
# Runs the documents' Makefile and CMake examples (the README's) exactly as
# they stand there, with the built tarnwick on the PATH and a stand-in for
# wlib that checks the response file it is handed and writes it out as the
# "library"; and builds and runs the C example of the option module
# (options/README.md) against the built library. Each example is found by
# its marker in whichever of the tree's Markdown documents holds it.
set -euo pipefail
source_dir=$1
tarnwick=$2
header=$3
library=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "readme examples: $*"; exit 1; }

# The documents: README.md, doc/, options/ and bench/.
docs=("$source_dir/README.md" "$source_dir"/doc/*.md "$source_dir"/options/*.md "$source_dir"/bench/*.md)

# The fenced block after the line "<!-- example: NAME -->", which must
# stand in exactly one document.
example() {
    local marker="<!-- example: $1 -->" holders
    holders=$(grep -lxF -- "$marker" "${docs[@]}" || true)
    if [ "$(printf '%s' "$holders" | grep -c .)" -ne 1 ]; then
        echo "readme examples: the example $1 stands in: ${holders:-no document}" >&2
        exit 1
    fi
    awk -v marker="$marker" '
        $0 == marker { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$holders"
}

mkdir -p "$work/bin"
ln -s "$tarnwick" "$work/bin/tarnwick"
cat > "$work/bin/wlib" <<'STAND_IN'
#!/usr/bin/env bash
# wlib -q -n LIBRARY @RESPONSE
[ "$1" = -q ] && [ "$2" = -n ] && [ "${4:0:1}" = @ ] || { echo "wlib: unexpected arguments: $*"; exit 2; }
want=$'-+startup.obj\r\n-+scanner.obj\r\n-+reader.obj\r\n'
[ "$(cat "${4:1}")" = "${want%$'\n'}" ] || { echo "wlib: unexpected response file"; exit 2; }
for name in startup.obj scanner.obj reader.obj; do [ -e "$name" ] || { echo "wlib: no $name here"; exit 2; }; done
cp "${4:1}" "$3"
echo "$3" >> "$WLIB_RUNS"
STAND_IN
chmod +x "$work/bin/wlib"
export PATH="$work/bin:$PATH"
export WLIB_RUNS=$work/wlib-runs

# Builds with the example's own tool ($1: make or cmake), then again after
# touching a module: the librarian must run again, or the library is stale.
rebuilds_after_touch() {
    local build=$1 runs
    : > "$WLIB_RUNS"
    $build >/dev/null || fail "the $2 example failed"
    sleep 1  # a new modification time, whatever the file system's resolution
    touch "$3/scanner.obj"
    $build >/dev/null || fail "the $2 example failed on its rebuild"
    runs=$(wc -l < "$WLIB_RUNS")
    [ "$runs" -eq 2 ] || fail "the $2 example ran the librarian $runs times for a build and a rebuild after a module changed"
}

# Then with a list that holds no names: the build fails, and the reason
# reaches the terminal (standard error), not only the response file the
# rule writes.
tells_why_it_failed() {
    sleep 1
    : > "$3/objs.lst"
    if $1 >"$work/$2.out" 2>"$work/$2.err"; then fail "the $2 example built from a list with no names"; fi
    grep -q "No names in the file: .*objs.lst" "$work/$2.err" \
        || fail "the $2 example failed without saying why: $(cat "$work/$2.err")"
}

project() {
    mkdir -p "$work/$1"
    printf 'startup.obj\nscanner.obj   reader.obj\n' > "$work/$1/objs.lst"
    touch "$work/$1/startup.obj" "$work/$1/scanner.obj" "$work/$1/reader.obj"
}

project make
example Makefile > "$work/make/Makefile"
[ -s "$work/make/Makefile" ] || fail "no Makefile example in the documents"
rebuilds_after_touch "make -s -C $work/make" Makefile "$work/make"
[ -s "$work/make/mylib.lib" ] || fail "the Makefile example built no library"
tells_why_it_failed "make -s -C $work/make" Makefile "$work/make"

project cmake
{ echo "cmake_minimum_required(VERSION 3.16)"; echo "project(mylib NONE)"; example CMakeLists.txt; } \
    > "$work/cmake/CMakeLists.txt"
grep -q add_custom_command "$work/cmake/CMakeLists.txt" || fail "no CMake example in the documents"
cmake -S "$work/cmake" -B "$work/cmake/build" >/dev/null || fail "the CMake example does not configure"
rebuilds_after_touch "cmake --build $work/cmake/build" CMake "$work/cmake"
[ -s "$work/cmake/build/mylib.lib" ] || fail "the CMake example built no library"
tells_why_it_failed "cmake --build $work/cmake/build" CMake "$work/cmake"
# The C example, as C11 with every warning an error, against the header as
# it is installed (tarnwick/options.h) and the library (none given: a
# sanitizer build's, which plain programs cannot link).
if [ -z "$library" ]; then
    echo "readme examples: Makefile and CMake ran; the C example is left to the plain build"
    exit 0
fi
mkdir -p "$work/c/include/tarnwick"
cp "$header" "$work/c/include/tarnwick/options.h"
example options.c > "$work/c/prog.c"
[ -s "$work/c/prog.c" ] || fail "no C example in the documents"
gcc -std=c11 -Wall -Wextra -pedantic -Werror -I"$work/c/include" "$work/c/prog.c" "$library" -o "$work/c/prog" \
    || fail "the C example does not build"
out=$("$work/c/prog" -vx -l 7 a.obj b.obj 2>"$work/c/err")
[ "$out" = $'verbose\nlevel 7\nword a.obj\nword b.obj' ] || fail "the C example printed: $out"
[ "$(cat "$work/c/err")" = "prog: unknown option -x" ] || fail "the C example reported: $(cat "$work/c/err")"
# More words than 16 bits count: refused, not scanned as none.
if "$work/c/prog" $(seq 40000) >/dev/null 2>"$work/c/err"; then fail "the C example took 40,000 words"; fi
[ "$(cat "$work/c/err")" = "prog: more than 32767 words" ] || fail "the C example said of 40,000 words: $(cat "$work/c/err")"
echo "readme examples: all three ran"
