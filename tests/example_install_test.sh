#!/usr/bin/env bash
# The README's first command on a copy of the source tree, then its install
# step alone: what the install puts in place must already be built.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "example then install: $*"; exit 1; }
(cd "$source" && git ls-files -z --cached --others --exclude-standard 2>/dev/null || find . -type f -not -path './build*' -print0) \
    | (cd "$source" && xargs -0 cp --parents -t "$work")
bash "$work/scripts/example.sh" >"$work/example.log" 2>&1 || { cat "$work/example.log"; fail "scripts/example.sh failed"; }
grep -q -- '-+startup.obj' "$work/example.log" || fail "scripts/example.sh printed no response"
cmake --install "$work/build" --prefix "$work/prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install failed right after scripts/example.sh"; }
lib=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$work/build/CMakeCache.txt")
for file in bin/tarnwick "$lib/libtarnwick-options.a" share/man/man1/tarnwick.1.gz; do
    [ -e "$work/prefix/$file" ] || fail "not installed: $file"
done
echo "example then install: installed"
