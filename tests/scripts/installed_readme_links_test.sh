#!/bin/sh
# Every link of the installed README leads to an installed file: in the
# layout of `make install` (this build) and in the Debian package's (a build
# configured as tools/make-package does, only its documents made).
#   installed_readme_links_test.sh SOURCE_DIR BUILD_DIR CMAKE
set -eu
src=$1
build=$2
cmake=$3
. "$(dirname "$0")/lib.sh"
make_scratch readme-links

# Follows the links of README $1 from the folder it stands in.
follow() {
    links=$("$src/tools/readme-links" "$1") || fail "readme-links failed on $1"
    [ -n "$links" ] || fail "$1 links to nothing"
    for target in $links; do
        [ -f "$(dirname "$1")/$target" ] || fail "$1 links to $target, which is not installed"
    done
}

"$cmake" --install "$build" --component docs --prefix "$tmp/local" >/dev/null || fail "make install's documents failed"
follow "$tmp/local/share/doc/partyedit/README.md"

"$cmake" -S "$src" -B "$tmp/deb-build" -DPARTYEDIT_TESTS=OFF -DPARTYEDIT_DEB=ON >"$tmp/configure.log" 2>&1 ||
    { cat "$tmp/configure.log" >&2; fail "the package's configuration failed"; }
"$cmake" --build "$tmp/deb-build" --target package_docs >/dev/null || fail "the package's documents were not made"
"$cmake" --install "$tmp/deb-build" --component docs --prefix "$tmp/usr" >/dev/null || fail "the package's documents failed"
follow "$tmp/usr/share/doc/partyedit/README.md.gz"
echo "installed README links test passed"
