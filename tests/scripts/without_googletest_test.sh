#!/bin/sh
# Without GoogleTest the project still configures (so make, make demo and make
# install build), and the test run fails with the Debian package to install
# instead of passing with the suite left out.
#   without_googletest_test.sh SOURCE_DIR CMAKE CTEST
set -eu
src=$1
cmake=$2
ctest=$3
. "$(dirname "$0")/lib.sh"
make_scratch nogtest

"$cmake" -S "$src" -B "$tmp/b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    >"$tmp/log" 2>&1 || { cat "$tmp/log" >&2; fail "configure without GoogleTest failed"; }
grep -q "libgtest-dev" "$tmp/log" || fail "configure does not name libgtest-dev"
if (cd "$tmp/b" && "$ctest" -R googletest_missing --output-on-failure >"$tmp/run" 2>&1); then
    fail "the test run passes without GoogleTest"
fi
grep -q "install the Debian package libgtest-dev" "$tmp/run" ||
    { cat "$tmp/run" >&2; fail "the failing run does not name libgtest-dev"; }
echo "ok"
