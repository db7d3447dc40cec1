#!/bin/sh
# The README's "Does my saved game work with this?" followed as it stands:
# each of its commands run on the files it names (a saved game made by the
# sample maker, a text file without a party) prints what the README shows,
# standard error included, with the exit status it gives.
#   readme_parties_test.sh SOURCE_DIR PARTYEDIT MAKE_SAVEGAME
set -eu
src=$1
partyedit=$2
make_savegame=$3
. "$(dirname "$0")/lib.sh"
make_scratch readme-parties

section=$(awk '/^## Does my saved game work with this\?$/ { on = 1; next }
               on && /^## / { exit }
               on' "$src/README.md")
[ -n "$section" ] || fail "the README has no section \"Does my saved game work with this?\""

# What the section says it runs: the sample maker's command, and the file
# names of its examples.
echo "$section" | grep -q 'build/tools/make_savegame game.dbs' ||
    fail "the section does not say how to make game.dbs"
cd "$tmp"
"$make_savegame" game.dbs >/dev/null
printf 'Some notes, and no saved game.\n' >notes.txt

# Each indented "$ partyedit ..." line and the lines below it up to the next
# command or the end of the block: the command and what it prints.
echo "$section" | awk '
    /^    \$ / { n++; out = sprintf("%s/case%d", dir, n); inside = 1
                 print substr($0, 7) > (out ".cmd"); printf "" > (out ".want"); next }
    /^    / && inside { print substr($0, 5) >> (out ".want"); next }
    { inside = 0 }
' dir="$tmp"
ls "$tmp"/case*.cmd >/dev/null 2>&1 || fail "the section shows no command"

cases=0
for cmd in "$tmp"/case*.cmd; do
    case=${cmd%.cmd}
    line=$(cat "$cmd")
    case $line in
        "partyedit parties "*) ;;
        *) fail "an unexpected command in the section: $line" ;;
    esac
    file=${line#partyedit parties }
    status=0
    "$partyedit" parties "$file" >"$case.out" 2>&1 || status=$?
    diff -u "$case.want" "$case.out" >"$case.diff" ||
        fail "\"$line\" prints otherwise than the README shows: $(cat "$case.diff")"
    # A party found exits 0; the README says 1 for a file without one.
    if grep -q 'no party found' "$case.want"; then want=1; else want=0; fi
    [ "$status" -eq "$want" ] || fail "\"$line\" exits with $status, not $want"
    cases=$((cases + 1))
done
[ "$cases" -ge 2 ] || fail "the section should show a party found and none found"
echo "the README's $cases commands print what it shows"
