#!/usr/bin/env bash
# tarnwick.exe needs nothing that Windows does not ship: it imports from
# KERNEL32.dll alone (no C++ runtime, libgcc or winpthread DLLs); it
# carries its version, and no link time.
set -euo pipefail
exe=$1
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }' | sort -u | tr '\n' ' ')
[ "$dlls" = "KERNEL32.dll " ] || { echo "windows imports: $dlls"; exit 1; }
grep -q "pei-x86-64" <<<"$(x86_64-w64-mingw32-objdump -f "$exe")" || { echo "windows imports: not a 64-bit program"; exit 1; }
# Its version resource names the build's version (the strings are UTF-16).
version=$2
# (Read whole first: grep -q leaves a pipe early, which pipefail would count.)
texts=$(strings -el "$exe")
for value in "FileVersion" "$version" "ProductName" "OriginalFilename" "${exe##*/}"; do
    grep -qx -- "$value" <<<"$texts" || { echo "windows imports: no $value in the version resource"; exit 1; }
done
# Linked with no time stamp, so that two builds give the same bytes: e_lfanew
# at 3Ch, the COFF header's TimeDateStamp 8 bytes after the PE signature.
pe=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
stamp=$(od -An -tu4 -j$((pe + 8)) -N4 "$exe" | tr -d ' ')
[ "$stamp" = 0 ] || { echo "windows imports: tarnwick.exe carries a link time: $stamp"; exit 1; }
echo "windows imports: KERNEL32.dll alone, $(stat -c %s "$exe") bytes"
