#!/usr/bin/env bash
# Unpacks the Windows package and checks its files, its CR LF text that fits
# 79 columns; then runs the packaged program under Wine against the case
# table.
set -euo pipefail
zip=$1
windows_test=$2
expected_files=$3  # the package's files, sorted, between blanks
program=$4  # the program's place among them
built=$5  # the program as the build made it, which the package must hold
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
fail() { echo "windows package: $*"; exit 1; }
(cd "$unpacked" && cmake -E tar xf "$zip")
files=$(cd "$unpacked" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$files" = "$expected_files " ] || fail "unexpected files: $files (not $expected_files)"
cmp -s "$unpacked/$program" "$built" || fail "$program is not the program built ($built)"
for text in "$unpacked"/*.TXT; do
    lines=$(wc -l <"$text")
    [ "$(grep -c $'\r$' "$text")" -eq "$lines" ] || fail "${text##*/} has line ends other than CR LF"
    wide=$(tr -d '\r' <"$text" | awk 'length($0) > 79 { print NR ": " length($0) " columns" }')
    [ -z "$wide" ] || fail "lines of ${text##*/} wider than 79 columns: $wide"
done
grep -q "MIT" "$unpacked/LICENSE.TXT" || fail "no license text"
TARNWICK_PROGRAM="$unpacked/$program" "$windows_test" --gtest_filter='Table/*'
