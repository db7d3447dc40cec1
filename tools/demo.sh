#!/bin/sh
# Starts the editor on a freshly generated sample saved game.
#   tools/demo.sh BUILD_DIR
# Builds nothing: BUILD_DIR must already hold tools/make_savegame and partyedit.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi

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
  - In the file dialog pick party.dbs.
  - As the first character's name type: $first
  - Edit the party; Alt-X to finish.
The result is demo/new.dbs (demo/party.dbs itself is left as it was).
TEXT
# The editor takes the whole screen: give the user time to read the above.
if [ -t 0 ]; then
    printf 'Press Enter to start the editor... '
    read -r _
fi

cd "$root/demo"
exec "$editor"
