# Shared by the script tests: a scratch directory removed on every way out,
# and the one way to fail.
#   . "$(dirname "$0")/lib.sh"; make_scratch NAME   (sets $tmp)

make_scratch() {
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/partyedit-$1.XXXXXX")
    trap 'rm -rf "$tmp"' EXIT
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
