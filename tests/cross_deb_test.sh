#!/usr/bin/env bash
# A cross-built platform's Debian package: its control fields, its files,
# the unpacked program at work through the platform's emulator, and
# lintian's verdict (errors and warnings fail the test).
set -euo pipefail
deb=$1
arch=$2
version=$3
shift 3  # the rest: the emulator's command
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "cross package: $*"; exit 1; }
[ -f "$deb" ] || fail "no $deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarnwick ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
[[ $(field Depends) =~ ^libc6\ \(\>=\ [0-9.]+\)$ ]] || fail "Depends: $(field Depends)"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort | tr '\n' ' ')
want="./usr/bin/tarnwick ./usr/share/doc/tarnwick/changelog.gz ./usr/share/doc/tarnwick/copyright \
./usr/share/man/man1/tarnwick.1.gz "
[ "$files" = "$want" ] || fail "files: $files"
dpkg-deb -x "$deb" "$work/root"
printf 'a.obj\nb.obj\n' >"$work/objs.lst"
if command -v "$1" >/dev/null; then
    [ "$("$@" "$work/root/usr/bin/tarnwick" -m "$work/objs.lst" | od -An -c | tr -s ' ')" = \
        "$(printf -- '-+a.obj &\r\n-+b.obj &\r\n,,\r\n' | od -An -c | tr -s ' ')" ] || fail "the unpacked program's output"
fi
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 0; }
lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"
echo "cross package: $(basename "$deb") passed"
