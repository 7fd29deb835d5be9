#!/usr/bin/env bash
# Builds the Debian package from a build tree with cpack, into a scratch
# directory, and checks it as a Debian user would meet it: its name, its
# control fields, its files and their owner, the unpacked program at work,
# the manual page, copyright and changelog, and lintian's verdict (errors
# fail the test).
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "debian package: $*"; exit 1; }
command -v dpkg-deb >/dev/null || { echo "dpkg-deb is not installed"; exit 0; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$work/out/tarnwick_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarnwick ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = devel ] || fail "Section is $(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is not 'Name <address>': $(field Maintainer)"
[[ $(field Depends) =~ (^|, )libc6\ \(\>=\ [0-9.]+\) ]] || fail "Depends does not name libc6: $(field Depends)"
grep -q '^ Description: librarian response files' <<<"$(dpkg-deb -I "$deb")" || fail "no Description"

# Every file in place, owned by root, and nothing else.
listing=$(dpkg-deb -c "$deb")
if grep -v '^[-d][rwx-]\{9\} root/root ' <<<"$listing"; then fail "entries not owned by root"; fi
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | sort | tr '\n' ' ')
lib=usr/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
want="./usr/bin/tarnwick ./usr/include/tarnwick/options.h \
./$lib/cmake/tarnwick/tarnwickConfig.cmake ./$lib/cmake/tarnwick/tarnwickConfigVersion.cmake \
./$lib/cmake/tarnwick/tarnwickTargets-release.cmake ./$lib/cmake/tarnwick/tarnwickTargets.cmake \
./$lib/libtarnwick-options.a ./$lib/pkgconfig/tarnwick-options.pc \
./usr/share/doc/tarnwick/LICENSE ./usr/share/doc/tarnwick/README.md ./usr/share/doc/tarnwick/changelog.gz \
./usr/share/doc/tarnwick/copyright ./usr/share/doc/tarnwick/options.md ./usr/share/man/man1/tarnwick.1.gz "
[ "$files" = "$want" ] || fail "files: $files"

# Unpacked: the program works on a list named by its absolute path, the
# pkg-config file gives clean system paths (none at all for folders the
# compiler searches anyway), and the documents read as Debian expects.
root=$work/root
dpkg-deb -x "$deb" "$root"
printf 'a.obj\r\nb.obj\r\n' >"$work/objs.lst"
[ "$("$root/usr/bin/tarnwick" -m "$work/objs.lst" | od -An -c | tr -s ' ')" = \
    "$(printf -- '-+a.obj &\r\n-+b.obj &\r\n,,\r\n' | od -An -c | tr -s ' ')" ] || fail "the unpacked program's output"
flags=$(PKG_CONFIG_PATH="$root/$lib/pkgconfig" pkg-config --cflags --libs tarnwick-options)
[ "$flags" = "-ltarnwick-options " ] || fail "pkg-config gives: $flags"
grep -q '^\.TH TARNWICK 1' <<<"$(gzip -dc "$root/usr/share/man/man1/tarnwick.1.gz")" || fail "no manual page"
[ "$(head -n 1 "$root/usr/share/doc/tarnwick/copyright")" = \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] || fail "copyright is not machine-readable"
grep -q '^ Permission is hereby granted' "$root/usr/share/doc/tarnwick/copyright" || fail "copyright lacks the license"
[ "$(gzip -dc "$root/usr/share/doc/tarnwick/changelog.gz" | head -n 1)" = \
    "tarnwick ($version) unstable; urgency=medium" ] || fail "changelog does not open with this version"
gzip -dc "$root/usr/share/doc/tarnwick/changelog.gz" >"$work/changelog"
dpkg-parsechangelog -l "$work/changelog" >/dev/null 2>"$work/changelog.err" \
    && [ ! -s "$work/changelog.err" ] || { cat "$work/changelog.err"; fail "the changelog does not parse"; }

command -v lintian >/dev/null || { echo "lintian is not installed"; exit 0; }
lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"
echo "debian package: all checks passed"
