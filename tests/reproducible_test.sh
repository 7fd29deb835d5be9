#!/usr/bin/env bash
# Two builds of one tree must give the same packages, byte for byte: every
# package the build made (the zips and the cross-built programs' .debs, as
# their rules' words in build/packages/ say) is made again two seconds
# later, under umask 077, and compared with the build's own; the host's
# .deb is made by cpack twice, two seconds apart; and SOURCE_DATE_EPOCH,
# where the builder sets it, dates them.
set -euo pipefail
source=$1
binary=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "reproducible: $*"; exit 1; }
checked=0

# Packs again with the words of `$1`, its output (-DZIP= or -DDEB=) put in
# the scratch folder as `$2` and its staging folder there too, with the
# environment given after.
pack_again() {
    local args=$1 out=$2 word words=()
    shift 2
    while IFS= read -r word; do
        case $word in
            -DZIP=* | -DDEB=*) word=${word%%=*}=$out ;;
            -DSTAGE=*) word=-DSTAGE=$work/stage ;;
        esac
        words+=("$word")
    done <"$args"
    rm -rf "$work/stage"
    (umask 077 && env "$@" cmake "${words[@]}" >/dev/null)
}

sleep 2
for args in "$binary"/packages/*.args; do
    [ -e "$args" ] || continue
    built=$(sed -n 's/^-D\(ZIP\|DEB\)=//p' "$args")
    [ -f "$built" ] || continue
    name=$(basename "$built")
    pack_again "$args" "$work/$name" TZ=UTC
    cmp "$built" "$work/$name" || fail "$name made again differs from the build's"
    checked=$((checked + 1))
done

if command -v dpkg-deb >/dev/null && [ -f "$binary/CPackConfig.cmake" ]; then
    (cd "$work" && cpack --config "$binary/CPackConfig.cmake" -G DEB -B "$work/first" >/dev/null 2>&1) || fail "cpack failed"
    sleep 2
    # (Under the builder's own umask: cpack's own folders and members take it.)
    (cd "$work" && cpack --config "$binary/CPackConfig.cmake" -G DEB -B "$work/second" >/dev/null 2>&1) || fail "cpack failed"
    for deb in "$work"/first/*.deb; do
        cmp "$deb" "$work/second/$(basename "$deb")" || fail "two of cpack's $(basename "$deb") differ"
        checked=$((checked + 1))
    done
fi

# A date set by the builder is taken.
zip_args=
for args in "$binary"/packages/*_package.args; do
    [ -e "$args" ] && zip_args=$args && break
done
if [ -n "$zip_args" ]; then
    built=$(sed -n 's/^-DZIP=//p' "$zip_args")
    pack_again "$zip_args" "$work/dated.zip" SOURCE_DATE_EPOCH=1000000000
    cmp -s "$built" "$work/dated.zip" && fail "SOURCE_DATE_EPOCH is not taken"
fi

[ "$checked" -gt 0 ] || fail "no package to make again"
echo "reproducible: $checked packages made again match"
