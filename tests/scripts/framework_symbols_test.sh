#!/bin/sh
# The framework's test binary holds only the framework (and the text library
# below it): no symbol of the editor's layers, which would let a framework
# fault be covered by code of the editor.
# Usage: framework_symbols_test.sh TEST_BINARY
set -eu
binary=$1
editor='(^|[^A-Za-z0-9_:])(app|screens|savegame|layout_detail|rt|cli)::|TEditorApp|TCharScreen'
found=$(nm -C "$binary" | grep -E "$editor" || true)
if [ -n "$found" ]; then
    echo "$binary holds symbols of the editor:" >&2
    echo "$found" | head -20 >&2
    exit 1
fi
echo "$binary: framework symbols only"
