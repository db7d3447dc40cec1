#!/bin/sh
# The program calls the Linux extras this build was configured to use and no
# other: each NAME=1 must be among the program's imports from the C library,
# each NAME=0 must not (a portable build that still calls copy_file_range
# would not link on a Mac).
# Usage: platform_calls_test.sh PROGRAM NAME=0|1...
set -eu
program=$1
shift
imports=$(nm -D --undefined-only "$program" | awk '{ print $NF }' | sed 's/@.*//')
status=0
for expected in "$@"; do
    name=${expected%=*}
    wanted=${expected#*=}
    if printf '%s\n' "$imports" | grep -qx "$name"; then found=1; else found=0; fi
    if [ "$found" != "$wanted" ]; then
        echo "$program: $name imported: $found, expected: $wanted" >&2
        status=1
    fi
done
[ "$status" = 0 ] && echo "$program: the calls of this configuration: $*"
exit "$status"
