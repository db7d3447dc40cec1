#!/bin/sh
# tools/install-deps on a system without dpkg-query and apt-get: it names the
# Debian packages whose programs or headers are missing and stops, and goes on
# once they are all there.
#   install_deps_test.sh SOURCE_DIR
set -eu
src=$1
. "$(dirname "$0")/lib.sh"
make_scratch deps

# A PATH of only the named programs (the script's own tools first).
mkdir "$tmp/bin"
offer() {
    for program in "$@"; do
        ln -sf "$(command -v "$program")" "$tmp/bin/$program"
    done
}
offer bash grep cut id
run() { env PATH="$tmp/bin" "$src/tools/install-deps" build >"$tmp/out" 2>&1; }

if run; then
    cat "$tmp/out" >&2
    fail "went on without cmake, a compiler and the headers"
fi
for package in cmake g++ libncurses-dev libcli11-dev nlohmann-json3-dev; do
    grep -q "^  $package " "$tmp/out" || { cat "$tmp/out" >&2; fail "$package not named"; }
done

offer cmake make c++
run || { cat "$tmp/out" >&2; fail "stopped though everything is there"; }
grep -q "going on" "$tmp/out" || { cat "$tmp/out" >&2; fail "no word that it goes on"; }
echo "install-deps names what is missing and goes on when it is there"
