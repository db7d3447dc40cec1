#!/bin/sh
# The Windows player's guide (packaging/README-Windows.txt, at the top of the
# zip) tells each step a new player meets: a console in the folder, the
# SmartScreen warning, the game holding its file, Program Files, putting
# new.dbs in place with a copy kept, JSON from PowerShell. tools/package-check
# runs it on the zip's copy.
# Usage: windows_guide_test.sh GUIDE
set -eu
guide=$1
[ -f "$guide" ] || { echo "no guide at $guide" >&2; exit 1; }
status=0
for phrase in "address bar" "Open in Terminal" "More info" "Run anyway" "Close the game first" \
    "in use by another program" "Program Files" "move /Y new.dbs game.dbs" "Keep a copy" \
    "PowerShell" "--json" "apply" "Press any key to close this window"; do
    grep -qF -- "$phrase" "$guide" || { echo "$guide does not tell of: $phrase" >&2; status=1; }
done
# Notepad shows it as it is: plain text, lines of at most 78 characters.
long=$(awk 'length($0) > 78 { print FILENAME ":" NR }' "$guide")
[ -z "$long" ] || { echo "lines longer than 78 characters: $long" >&2; status=1; }
[ "$status" = 0 ] && echo "$guide: every step told"
exit "$status"
