#!/bin/sh
# Runs a command and checks both its status and its whole standard output:
#   expect_run.sh STATUS EXPECTED COMMAND [WORDS...]
# EXPECTED is printf's %b text (\n for a line feed).
want_status=$1 want=$2
shift 2
out=$("$@"; echo "status $?")
status=${out##*status }
out=${out%status *}
expected=$(printf '%b' "$want"; echo x)
expected=${expected%x}
if [ "$status" != "$want_status" ]; then
    echo "status $status, expected $want_status" >&2
    exit 1
fi
if [ "$out" != "$expected" ]; then
    printf 'output:\n%s\nexpected:\n%s\n' "$out" "$expected" >&2
    exit 1
fi
