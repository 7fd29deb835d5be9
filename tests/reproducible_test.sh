#!/usr/bin/env bash
# Two builds of one tree must give the same bytes: the one script that lays
# out and zips every package runs twice on the same files, whose own dates
# differ between the runs, and the zips must match byte for byte.
set -euo pipefail
source=$1
binary=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "reproducible: $*"; exit 1; }

printf 'program bytes\n' >"$work/program"
zip_once() {
    touch "$work/program"
    cmake -DSOURCE="$source" -DBINARY="$binary" -DPROGRAM="$work/program" -DZIP="$work/$1" -DSTAGE="$work/stage" \
        "-DENTRIES=BIN/PROGRAM.COM=copy:program|DOC/LICENSE.TXT=text:LICENSE|APPINFO/T.LSM=configured:cmake/TARNWICK.LSM.in" \
        -DPROJECT_VERSION=1.0.0 -DTARNWICK_RELEASE_DATE=2026-12-31 -DSOURCE_DATE=1767139200 \
        -P "$source/cmake/zip.cmake"
}
zip_once first.zip
# The zip's times have a resolution of two seconds.
sleep 2
zip_once second.zip
cmp "$work/first.zip" "$work/second.zip" || fail "two zips of the same files differ"
SOURCE_DATE_EPOCH=1000000000 zip_once third.zip
cmp -s "$work/first.zip" "$work/third.zip" && fail "SOURCE_DATE_EPOCH is not taken"

echo "reproducible: the zips match"
