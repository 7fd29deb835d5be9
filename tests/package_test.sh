#!/usr/bin/env bash
# Unpacks the FreeDOS-style package and checks its layout, its 8.3 names,
# its LSM fields and its CR LF line ends; then runs the packaged program
# under DOSBox against the whole case table.
set -euo pipefail
zip=$1
dos_test=$2
expected_files=$3  # the package's files, sorted, between blanks
program=$4  # the program's place among them
built=$5  # the program as the build made it, which the package must hold
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
fail() { echo "package: $*"; exit 1; }

files=$(cd "$unpacked" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$files" = "$expected_files " ] || fail "unexpected files: $files (not $expected_files)"
cmp -s "$unpacked/$program" "$built" || fail "$program is not the program built ($built)"
for path in $(cd "$unpacked" && find . -mindepth 1 | sed 's|^\./||'); do
    for part in ${path//\// }; do
        [[ $part =~ ^[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?$ ]] || fail "not an 8.3 name: $part in $path"
    done
done

lsm=$unpacked/APPINFO/TARNWICK.LSM
for text in "$lsm" "$unpacked"/DOC/TARNWICK/*.TXT; do
    lines=$(wc -l <"$text")
    [ "$(grep -c $'\r$' "$text")" -eq "$lines" ] || fail "$text has line ends other than CR LF"
done
# TYPE on an 80-column screen wraps a line of 80 mid-word.
for text in "$unpacked"/DOC/TARNWICK/*.TXT; do
    wide=$(tr -d '\r' <"$text" | awk 'length($0) > 79 { print NR ": " length($0) " columns" }')
    [ -z "$wide" ] || fail "lines of ${text##*/} wider than 79 columns: $wide"
done
# LSM readers show it on an 80-column screen.
wide=$(tr -d '\r' <"$lsm" | awk 'length($0) > 80 { print NR ": " length($0) " columns" }')
[ -z "$wide" ] || fail "lines of the LSM wider than 80 columns: $wide"
[ "$(head -n 1 "$lsm" | tr -d '\r')" = "Begin3" ] || fail "the LSM does not open with Begin3"
[ "$(tail -n 1 "$lsm" | tr -d '\r')" = "End" ] || fail "the LSM does not close with End"
for field in Title Version Entered-date Description Keywords Author Maintained-by Platforms Copying-policy; do
    grep -Eq "^$field: +[^ ]" "$lsm" || fail "the LSM has no $field"
done
grep -Eq "^Entered-date: +[0-9]{4}-[0-9]{2}-[0-9]{2}"$'\r$' "$lsm" || fail "Entered-date is not YYYY-MM-DD"
grep -q "^Copying-policy: *MIT" "$lsm" || fail "the LSM does not name the MIT license"
grep -q "MIT" "$unpacked/DOC/TARNWICK/LICENSE.TXT" || fail "no license text"

TARNWICK_PROGRAM="$unpacked/$program" "$dos_test"
