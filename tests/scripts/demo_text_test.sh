#!/bin/sh
# What tools/demo.sh prints before the editor starts fits a terminal of 80
# columns, the smallest the editor runs in, and names the keys a new player
# needs first.
#   demo_text_test.sh SOURCE_DIR
set -eu
src=$1
. "$(dirname "$0")/lib.sh"
make_scratch demo-text

# The script in a tree of its own (it writes demo/ beside tools/), with a
# build folder whose sample maker and editor only stand in for the real ones.
mkdir -p "$tmp/src/tools" "$tmp/build/tools"
cp "$src/tools/demo.sh" "$tmp/src/tools/"
printf '#!/bin/sh\n: >"$1"; echo KESSANDRA\n' >"$tmp/build/tools/make_savegame"
printf '#!/bin/sh\nexit 0\n' >"$tmp/build/partyedit"
chmod +x "$tmp/build/tools/make_savegame" "$tmp/build/partyedit"

# demo.sh wants a terminal: script(1) gives it one; the Enter it waits for
# comes through it.
printf '\n' | script -qec "sh '$tmp/src/tools/demo.sh' '$tmp/build'" "$tmp/typescript" \
    >/dev/null 2>&1 || fail "demo.sh failed: $(cat "$tmp/typescript")"
tr -d '\r' <"$tmp/typescript" | grep -v '^Script \(started\|done\)' >"$tmp/out"
grep -q KESSANDRA "$tmp/out" || fail "no first name in: $(cat "$tmp/out")"

# The prompt line holds the echoed Enter too; every line counts in characters.
if LC_ALL=C.UTF-8 awk 'length($0) > 80 { print NR ": " length($0) ": " $0; bad = 1 } END { exit bad }' \
    "$tmp/out" >"$tmp/long"; then :; else
    fail "lines wider than 80 columns: $(cat "$tmp/long")"
fi
for key in Alt-D F1 F2 Alt-X; do
    grep -q -- "$key" "$tmp/out" || fail "the text does not mention $key"
done
echo "the demo's text fits 80 columns and names the keys"
