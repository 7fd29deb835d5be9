#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks what landed where,
# renders the manual page with warnings on, and builds a small program of
# someone else's against the installed package.
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/tarnwick share/man/man1/tarnwick.1 include/tarnwick/options.h \
        lib/libtarnwick-options.a lib/cmake/tarnwick/tarnwickConfig.cmake share/doc/tarnwick/LICENSE; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
printf 'a.obj b.obj\n' > "$prefix/objs.lst"
[ "$(cd "$prefix" && bin/tarnwick -w objs.lst)" = $'-+a.obj\r\n-+b.obj\r' ] || { echo "installed tarnwick misbehaves"; exit 1; }

# The manual page renders, and neither man nor groff nor mandoc warns.
if command -v man >/dev/null; then
    rendered=$(MANWIDTH=80 man --warnings=w -l "$prefix/share/man/man1/tarnwick.1" 2>"$prefix/man.err")
    [ ! -s "$prefix/man.err" ] || { echo "man warns:"; cat "$prefix/man.err"; exit 1; }
    grep -q "Unable to open the file" <<<"$rendered" || { echo "man page renders without its messages"; exit 1; }
fi
if command -v groff >/dev/null; then
    groff -man -ww -z "$prefix/share/man/man1/tarnwick.1" 2>"$prefix/groff.err"
    [ ! -s "$prefix/groff.err" ] || { echo "groff warns:"; cat "$prefix/groff.err"; exit 1; }
fi
if command -v mandoc >/dev/null; then
    mandoc -T lint -W warning "$prefix/share/man/man1/tarnwick.1"
fi

cmake -S "$source/tests/consumer" -B "$prefix/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$prefix/consumer" >/dev/null
[ "$("$prefix/consumer/consumer" -n 12 -oout)" = "count 12, name out" ] || { echo "consumer parse failed"; exit 1; }
[ "$("$prefix/consumer/consumer" -n x)" = "error: option -n: not a number: x" ] || { echo "consumer error text"; exit 1; }
[ "$("$prefix/consumer/consumer" -h)" = $'  -n<arg>  how many\r\n  -o<arg>  output name\r' ] || { echo "consumer help"; exit 1; }
echo "install: all checks passed"
