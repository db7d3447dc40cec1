#!/bin/sh
# The manual as the Windows zip has it (tools/windows-manual) leaves out what
# Windows lacks (TERM, ESCDELAY, the locale, signals) and keeps the rest.
# Usage: windows_manual_test.sh SOURCE_DIR
set -eu
text=$("$1/tools/windows-manual" "$1/doc/partyedit.1")
status=0
for absent in TERM ESCDELAY LANG LC_ALL SIGINT SIGPIPE signal; do
    if printf '%s\n' "$text" | grep -qw -- "$absent"; then
        echo "the Windows manual names $absent:" >&2
        printf '%s\n' "$text" | grep -nw -- "$absent" >&2
        status=1
    fi
done
for present in NO_COLOR ENVIRONMENT "exit status 130" "Break;" "exits with 74"; do
    printf '%s\n' "$text" | grep -qF -- "$present" || { echo "the Windows manual lacks: $present" >&2; status=1; }
done
[ "$status" = 0 ] && echo "the Windows manual: $(printf '%s\n' "$text" | wc -l) lines, nothing of POSIX only"
exit "$status"
