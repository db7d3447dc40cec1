#!/bin/sh
# tools/lint-deb runs lintian on a package without its warning about root
# privileges (as root it runs lintian as nobody), and passes on what lintian
# says and its exit status.
#   lint_deb_test.sh SOURCE_DIR
set -eu
src=$1
. "$(dirname "$0")/lib.sh"
make_scratch lint-deb
for tool in lintian dpkg-deb; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed (tools/install-deps package)"; exit 77; }
done

mkdir -p "$tmp/pkg/DEBIAN" "$tmp/pkg/usr/share/doc/tiny"
cat >"$tmp/pkg/DEBIAN/control" <<CONTROL
Package: tiny
Version: 1.0
Architecture: all
Maintainer: Nobody <nobody@example.org>
Description: a package for the test
CONTROL
dpkg-deb --root-owner-group -b "$tmp/pkg" "$tmp/tiny_1.0_all.deb" >/dev/null
chmod 700 "$tmp"  # a folder nobody may not enter, as a home folder can be

"$src/tools/lint-deb" "$tmp/tiny_1.0_all.deb" --tag-display-limit 0 >"$tmp/out" 2>&1 && rc=0 || rc=$?
grep -q 'root privileges' "$tmp/out" && fail "lintian warns about root: $(cat "$tmp/out")"
grep -q 'no-copyright-file' "$tmp/out" || fail "lintian's findings are not shown: $(cat "$tmp/out")"
"$src/tools/lint-deb" "$tmp/tiny_1.0_all.deb" --fail-on error >/dev/null 2>&1 &&
    fail "lintian's errors do not fail lint-deb"
echo "lint-deb test passed"
