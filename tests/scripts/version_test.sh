#!/bin/sh
# The version shown: plain at the release tag and in a source tree without git
# (also one unpacked inside another repository), with git describe's suffix
# elsewhere in a checkout.
#   version_test.sh SOURCE_DIR CMAKE
set -eu
src=$1
cmake=$2
. "$(dirname "$0")/lib.sh"
make_scratch version

# The version header written for the source tree $1, as the build writes it.
version_of() {
    "$cmake" -DSOURCE_DIR="$1" -DVERSION=2.3.4 -DOUTPUT="$tmp/version.h" -P "$src/cmake/Version.cmake" ||
        fail "Version.cmake failed for $1"
    sed -n 's/^#define PARTYEDIT_VERSION "\(.*\)"$/\1/p' "$tmp/version.h"
}

expect() {
    got=$(version_of "$1")
    [ "$got" = "$2" ] || fail "$3: got '$got', expected '$2'"
}

export GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@t GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@t
repo=$tmp/repo
mkdir "$repo"
git -C "$repo" init -q
echo one >"$repo/f" && git -C "$repo" add f && git -C "$repo" commit -qm one
first=$(git -C "$repo" rev-parse --short=7 HEAD)
expect "$repo" "2.3.4-g$first" "a checkout without a release tag"

git -C "$repo" tag v2.3.4
expect "$repo" "2.3.4" "at the release tag"

echo two >"$repo/f" && git -C "$repo" commit -qam two
echo three >"$repo/f" && git -C "$repo" commit -qam three
head=$(git -C "$repo" rev-parse --short=7 HEAD)
expect "$repo" "2.3.4-2-g$head" "two commits after the tag"

echo four >"$repo/f"
expect "$repo" "2.3.4-2-g$head-dirty" "uncommitted changes"

# A tarball's tree: no .git of its own, first alone and then inside the repository.
mkdir "$tmp/unpacked"
expect "$tmp/unpacked" "2.3.4" "a source tree outside git"
mkdir "$repo/unpacked"
expect "$repo/unpacked" "2.3.4" "a source tree inside another repository"

# A tarball made by tools/make-source-tarball says the version its name says,
# unpacked alone or inside another repository.
mkdir "$tmp/out"
"$src/tools/make-source-tarball" "$repo" "$tmp/out" "2.3.4-2-g$head" ||
    fail "make-source-tarball failed"
tar -xzf "$tmp/out/partyedit-2.3.4-2-g$head.tar.gz" -C "$tmp" ||
    fail "no partyedit-2.3.4-2-g$head.tar.gz"
expect "$tmp/partyedit-2.3.4-2-g$head" "2.3.4-2-g$head" "a tarball made between releases"
tar -xzf "$tmp/out/partyedit-2.3.4-2-g$head.tar.gz" -C "$repo"
expect "$repo/partyedit-2.3.4-2-g$head" "2.3.4-2-g$head" "that tarball inside another repository"
[ "$(tar -tzf "$tmp/out/partyedit-2.3.4-2-g$head.tar.gz" | sort | paste -sd' ')" = \
    "partyedit-2.3.4-2-g$head/ partyedit-2.3.4-2-g$head/.tarball-version partyedit-2.3.4-2-g$head/f" ] ||
    fail "the tarball holds more or less than HEAD and .tarball-version"
# A stamp that is not this version with git's suffix is not believed.
for stamp in "9.9.9" "2.3.4 and more" "2.3.45" "2.3.4-\$(x)"; do
    printf '%s\n' "$stamp" >"$tmp/unpacked/.tarball-version"
    expect "$tmp/unpacked" "2.3.4" "a stamp '$stamp'"
done
rm "$tmp/unpacked/.tarball-version"

# The header is rewritten only when the version changes (nothing rebuilt needlessly).
version_of "$repo/unpacked" >/dev/null
touch -d 2000-01-01 "$tmp/version.h"
version_of "$repo/unpacked" >/dev/null
[ "$(find "$tmp/version.h" -newermt 2001-01-01)" = "" ] || fail "an unchanged version header was rewritten"
echo "version test passed"
