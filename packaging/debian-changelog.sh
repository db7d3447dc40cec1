#!/bin/sh
# Writes the Debian changelog of the package into OUTPUT, made from
# CHANGELOG.md: one entry a release, its items as the entry's lines. The entry
# of the version being packaged carries the package's own version (which has
# git's suffix on a build between releases).
#   packaging/debian-changelog.sh CHANGELOG.md UPSTREAM_VERSION PACKAGE_VERSION MAINTAINER OUTPUT
set -eu
[ $# -eq 5 ] || { echo "usage: $0 CHANGELOG.md UPSTREAM_VERSION PACKAGE_VERSION MAINTAINER OUTPUT" >&2; exit 64; }
changelog=$1 upstream=$2 package=$3 maintainer=$4 output=$5

# "## [1.0.0] - 2026-12-24" starts a release; "- text" (and its indented
# continuation lines) is an item; "### Added" and the like head a kind of items.
awk -v upstream="$upstream" -v package="$package" -v maintainer="$maintainer" '
function flush_item() {
    if (item != "") { print fold("  * ", item); item = "" }
}
# TEXT after PREFIX, broken at blanks into lines of at most 78 columns,
# the lines after the first indented by four.
function fold(prefix, text,   out, line, n, i, words, fresh) {
    n = split(text, words, " ")
    line = prefix
    fresh = 1
    out = ""
    for (i = 1; i <= n; i++) {
        if (!fresh && length(line) + 1 + length(words[i]) > 78) {
            out = out line "\n"
            line = "    " words[i]
        } else {
            line = line (fresh ? "" : " ") words[i]
        }
        fresh = 0
    }
    return out line
}
function close_entry() {
    flush_item()
    if (open) {
        cmd = "date -u -R -d " date
        cmd | getline stamp
        close(cmd)
        print ""
        print " -- " maintainer "  " stamp
        print ""
        open = 0
    }
}
/^## \[[0-9][^]]*\] - [0-9-]+$/ {
    close_entry()
    version = $2
    gsub(/[][]/, "", version)
    date = $4
    if (version == upstream) version = package
    print "partyedit (" version ") unstable; urgency=medium"
    print ""
    open = 1
    next
}
/^## / { close_entry(); next }
!open { next }
/^### / { flush_item(); next }
/^- / { flush_item(); item = substr($0, 3); next }
/^  +[^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
/^$/ { flush_item(); next }
{ flush_item(); if ($0 != "") print fold("  ", $0) }
END { close_entry() }
' "$changelog" | sed -e '$ { /^$/d }' >"$output"
