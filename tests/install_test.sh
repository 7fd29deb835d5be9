#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks what landed where,
# renders the manual page with warnings on, checks that the option library
# defines its documented names and no others, and builds a small program of
# someone else's against the installed package, and a shared object, with
# CMake and with pkg-config, in C++ and in C (C99 and C11).
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
# The library's folder: the multiarch one where the system has one.
lib=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")

for file in bin/tarnwick share/man/man1/tarnwick.1.gz include/tarnwick/options.h \
        $lib/libtarnwick-options.a $lib/cmake/tarnwick/tarnwickConfig.cmake $lib/pkgconfig/tarnwick-options.pc \
        share/doc/tarnwick/LICENSE; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
printf 'a.obj b.obj\n' > "$prefix/objs.lst"
[ "$(cd "$prefix" && bin/tarnwick -w objs.lst)" = $'-+a.obj\r\n-+b.obj\r' ] || { echo "installed tarnwick misbehaves"; exit 1; }

# The manual page, compressed, renders, and neither man nor groff nor
# mandoc warns.
page=$prefix/share/man/man1/tarnwick.1.gz
if command -v man >/dev/null; then
    rendered=$(MANWIDTH=80 man --warnings=w -l "$page" 2>"$prefix/man.err")
    [ ! -s "$prefix/man.err" ] || { echo "man warns:"; cat "$prefix/man.err"; exit 1; }
    grep -q "Unable to open the file" <<<"$rendered" || { echo "man page renders without its messages"; exit 1; }
fi
if command -v groff >/dev/null; then
    gzip -dc "$page" | groff -man -ww -z 2>"$prefix/groff.err"
    [ ! -s "$prefix/groff.err" ] || { echo "groff warns:"; cat "$prefix/groff.err"; exit 1; }
fi
if command -v mandoc >/dev/null; then
    mandoc -T lint -W warning "$page"
fi

# The library's global symbols are its documented names, and nothing else.
globals=$(nm -g --defined-only -C "$prefix/$lib/libtarnwick-options.a" | awk 'NF >= 3 { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort | tr '\n' ';')
want="convert_option_value;convert_option_value_state;list_option_help;option_error_text;option_error_text_state;option_index;option_switches;parse_option_table;parse_option_table_state;scan_option;scan_option_state;skip_option_error;skip_option_error_state;"
[ "$globals" = "$want" ] || { echo "the option library defines other names: $globals"; exit 1; }

# The same program built with the CMake package and with pkg-config.
cmake -S "$source/tests/consumer" -B "$prefix/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$prefix/consumer" >/dev/null
flags=$(PKG_CONFIG_PATH="$prefix/$lib/pkgconfig" pkg-config --cflags --libs tarnwick-options)
# The pkg-config file names the prefix installed to, in clean paths.
[ "$flags" = "-I$prefix/include -L$prefix/$lib -ltarnwick-options " ] || { echo "pkg-config gives: $flags"; exit 1; }
g++ -std=c++17 -o "$prefix/consumer-pc" "$source/tests/consumer/main.cpp" $flags
# The archive links into shared objects too, with CMake and with pkg-config.
g++ -std=c++17 -shared -fPIC -o "$prefix/plugin-pc.so" "$source/tests/consumer/plugin.cpp" $flags
# Two plug-ins in one program, each scanning with the default state: linked
# with the archive's names kept private (--exclude-libs), each has its own.
for which in one two; do
    g++ -std=c++17 -shared -fPIC -o "$prefix/default-$which.so" "$source/tests/consumer/default_plugin.cpp" $flags \
        -Wl,--exclude-libs,ALL
    # (Each listing read whole first: grep -q leaves a pipe early, which
    # pipefail would count as a failure.)
    if grep -q " option_index$" <<<"$(nm -D --defined-only "$prefix/default-$which.so")"; then
        echo "default-$which.so exports option_index"; exit 1
    fi
done
g++ -std=c++17 -o "$prefix/two-plugins" "$source/tests/consumer/two_plugins.cpp" -ldl
seen=$("$prefix/two-plugins" "$prefix/default-one.so" "$prefix/default-two.so")
[ "$seen" = "ab xy" ] || { echo "two plug-ins share the default state: $seen"; exit 1; }
for plugin in "$prefix/consumer/libplugin.so" "$prefix/plugin-pc.so"; do
    [ -e "$plugin" ] || { echo "no shared object: $plugin"; exit 1; }
    grep -q " plugin_parse$" <<<"$(nm -D --defined-only "$plugin")" || { echo "$plugin: plugin_parse missing"; exit 1; }
done
for consumer in "$prefix/consumer/consumer" "$prefix/consumer-pc"; do
    [ "$("$consumer" -n 12 -oout)" = "count 12, name out" ] || { echo "$consumer: parse failed"; exit 1; }
    [ "$("$consumer" -n x)" = "error: option -n: not a number: x" ] || { echo "$consumer: error text"; exit 1; }
    # Through a pipe the help lines come after the caller's own line.
    [ "$("$consumer" -h | cat)" = $'Usage: consumer [-n count] [-o name]\n  -n<arg>  how many\n  -o<arg>  output name' ] \
        || { echo "$consumer: help"; exit 1; }
    if "$consumer" -h >/dev/full 2>/dev/null; then echo "$consumer: help onto a full device succeeded"; exit 1; fi
done
# A C program and a C plug-in, C99 and C11, with the CMake package, with
# pkg-config, and with plain flags.
for standard in 99 11; do
    cmake -S "$source/tests/consumer_c" -B "$prefix/c$standard" -DC_STANDARD=$standard -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$prefix/c$standard" >/dev/null
    gcc -std=c$standard -Wall -Wextra -pedantic -Werror -o "$prefix/c$standard-pc" "$source/tests/consumer_c/main.c" $flags
    gcc -std=c$standard -shared -fPIC -o "$prefix/c$standard-plugin-pc.so" "$source/tests/consumer_c/plugin.c" $flags
    gcc -std=c$standard -o "$prefix/c$standard-plain" "$source/tests/consumer_c/main.c" -I"$prefix/include" \
        -L"$prefix/$lib" -ltarnwick-options
    for plugin in "$prefix/c$standard/libplugin.so" "$prefix/c$standard-plugin-pc.so"; do
        grep -q " plugin_parse$" <<<"$(nm -D --defined-only "$plugin")" || { echo "$plugin: plugin_parse missing"; exit 1; }
    done
    for consumer in "$prefix/c$standard/consumer" "$prefix/c$standard-pc" "$prefix/c$standard-plain"; do
        [ "$("$consumer" -n 12 -oout -v)" = "count 12, name out, verbose 1" ] || { echo "$consumer: parse failed"; exit 1; }
        [ "$("$consumer" -n x)" = "error: option -n: not a number: x" ] || { echo "$consumer: error text"; exit 1; }
        # Its count is converted strictly: trailing text is refused, blanks not.
        [ "$("$consumer" -n 7x)" = "error: option -n: not a number: 7x" ] || { echo "$consumer: strict count"; exit 1; }
        [ "$("$consumer" -n '7 ')" = "count 7, name (none), verbose 0" ] || { echo "$consumer: strict count, blank"; exit 1; }
        # The getopt-style loop: each error once, each letter once, and an end.
        [ "$("$consumer" scan -vx -v)" = $'option v\nerror: unknown option -x\noption v\nwords from 3' ] \
            || { echo "$consumer: scan loop"; "$consumer" scan -vx -v; exit 1; }
        [ "$("$consumer" scan - -oa b)" = $'error: malformed option word: -\noption o a\nwords from 3' ] \
            || { echo "$consumer: scan loop after a malformed word"; exit 1; }
    done
done
echo "install: all checks passed"
