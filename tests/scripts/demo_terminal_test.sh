#!/bin/sh
# `make demo` without a terminal says so at once and builds nothing.
#   demo_terminal_test.sh SOURCE_DIR
set -eu
src=$1
. "$(dirname "$0")/lib.sh"
make_scratch demo

# Neither standard input nor output is a terminal here (ctest gives none).
if make -C "$src" --no-print-directory demo BUILD="$tmp/b" </dev/null >"$tmp/out" 2>&1; then
    fail "make demo succeeded without a terminal"
fi
grep -q "needs a terminal" "$tmp/out" || { cat "$tmp/out" >&2; fail "no word about the terminal"; }
[ ! -e "$tmp/b" ] || fail "make demo configured or built before saying so"
grep -qi "install" "$tmp/out" && { cat "$tmp/out" >&2; fail "make demo ran the dependency step first"; }
echo "make demo without a terminal stops before building"
