#!/bin/sh
# The manual page typesets without a single warning, every warning on, in
# groff (the formatter man uses on Debian) and in mandoc's own check.
#   man_page_test.sh PAGE
set -eu
page=$1
. "$(dirname "$0")/lib.sh"
make_scratch man-page

command -v groff >/dev/null || fail "groff is not installed (tools/install-deps test installs it)"
groff -mandoc -ww -z "$page" 2>"$tmp/groff" || fail "groff failed on $page"
[ ! -s "$tmp/groff" ] || fail "groff -mandoc -ww warns on $page: $(cat "$tmp/groff")"
if command -v mandoc >/dev/null; then
    mandoc -T lint -W warning "$page" >"$tmp/mandoc" 2>&1 || fail "mandoc warns on $page: $(cat "$tmp/mandoc")"
fi
echo "manual page test passed"
