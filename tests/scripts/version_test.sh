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

# The header is rewritten only when the version changes (nothing rebuilt needlessly).
version_of "$repo/unpacked" >/dev/null
touch -d 2000-01-01 "$tmp/version.h"
version_of "$repo/unpacked" >/dev/null
[ "$(find "$tmp/version.h" -newermt 2001-01-01)" = "" ] || fail "an unchanged version header was rewritten"
echo "version test passed"
