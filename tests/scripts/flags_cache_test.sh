#!/bin/sh
# A configure that fails before a compiler is found (make run before g++ was
# installed) leaves the build types' flags in the cache as empty strings. A
# later configure of that build folder must still compile with the project's
# optimisation flags.
#   flags_cache_test.sh SOURCE_DIR CMAKE
set -eu
src=$1
cmake=$2
. "$(dirname "$0")/lib.sh"
make_scratch flags

# The compile command of one product source in build folder $1.
command_of() {
    grep -o '"command": "[^"]*savegame/layout.cpp' "$1/compile_commands.json" | head -n 1
}

# Configures $tmp/b as build type $1 and checks its compile command holds each of the flags after it.
check() {
    type=$1
    shift
    "$cmake" -S "$src" -B "$tmp/b" -DCMAKE_BUILD_TYPE="$type" -DPARTYEDIT_TESTS=OFF >"$tmp/log" 2>&1 ||
        { cat "$tmp/log" >&2; fail "configure ($type) failed"; }
    line=$(command_of "$tmp/b")
    [ -n "$line" ] || fail "no compile command for savegame/layout.cpp"
    for flag in "$@"; do
        case " $line " in
            *" $flag "*) ;;
            *) fail "$type build compiles without $flag: $line" ;;
        esac
    done
}

# The cache as such a failed configure leaves it.
mkdir -p "$tmp/b"
cat >"$tmp/b/CMakeCache.txt" <<CACHE
CMAKE_CXX_FLAGS:STRING=
CMAKE_CXX_FLAGS_DEBUG:STRING=
CMAKE_CXX_FLAGS_MINSIZEREL:STRING=
CMAKE_CXX_FLAGS_RELEASE:STRING=
CMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=
CACHE
check Release -O3 -DNDEBUG
check RelWithDebInfo -O2 -g -DNDEBUG
echo "the build types keep their flags"
