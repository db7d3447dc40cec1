#!/bin/sh
# Starts the editor on a freshly generated sample saved game.
#   tools/demo.sh BUILD_DIR
#   tools/demo.sh --check-terminal   (only checks that there is a terminal; make demo runs
#                                     it before building)
# Builds nothing: BUILD_DIR must already hold tools/make_savegame and partyedit.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR | --check-terminal" >&2
    exit 2
fi

# The editor takes over a terminal: standard input and output must be one.
if [ ! -t 0 ] || [ ! -t 1 ]; then
    echo "demo: the editor needs a terminal (standard input and output are not one);" \
        "run make demo in a terminal" >&2
    exit 1
fi
[ "$1" != --check-terminal ] || exit 0

root=$(cd "$(dirname "$0")/.." && pwd)
if ! build=$(cd "$1" 2>/dev/null && pwd); then
    echo "demo: build folder '$1' not found; build first (make build)" >&2
    exit 1
fi
generator="$build/tools/make_savegame"
editor="$build/partyedit"
for program in "$generator" "$editor"; do
    if [ ! -x "$program" ]; then
        echo "demo: $program is missing; build it first (make build)" >&2
        exit 1
    fi
done

mkdir -p "$root/demo"
first=$("$generator" "$root/demo/party.dbs")

cat <<TEXT
A sample saved game is ready: demo/party.dbs.
  - Enter closes the first box; in the file dialog pick party.dbs.
  - As the first character's name type: $first
    and confirm it with Alt-D (or the Done button); Enter there does nothing.
  - On a character screen Enter presses the marked button (Prev Char);
    Tab moves between the fields, F3 to F6 go to the other characters
    and screens.
  - F1 shows the keys of the screen in front, F2 the changes made so far.
  - Alt-X to finish.
The result is demo/new.dbs (demo/party.dbs itself is left as it was).
TEXT
# The editor takes the whole screen: give the user time to read the above.
printf 'Press Enter to start the editor... '
read -r _

cd "$root/demo"
exec "$editor"
