#!/bin/sh
# `make` shows the build's progress, not the "Entering directory" of each
# make that `cmake --build` runs under it: an up-to-date target built through
# the project's Makefile, as its build target builds.
#   quiet_make_test.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
build=$2
. "$(dirname "$0")/lib.sh"
make_scratch quiet-make

cd "$src"
# As typed at a shell, not as a make under the one that runs the tests.
env -u MAKELEVEL -u MAKEFLAGS -u MFLAGS make --eval 'quiet-make-check: ; cmake --build $(BUILD) --target manual_page' quiet-make-check \
    BUILD="$build" >"$tmp/out" 2>&1 || { cat "$tmp/out" >&2; fail "the build through make failed"; }
grep -q 'Built target manual_page' "$tmp/out" || fail "no progress shown: $(cat "$tmp/out")"
! grep -q 'Entering directory' "$tmp/out" || fail "make says where it enters: $(grep -m 3 'Entering directory' "$tmp/out")"
echo "quiet make test passed"
