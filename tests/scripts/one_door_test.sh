#!/bin/sh
# The file system has one door, the run-time library's seam (runtime/file_ops.h
# and runtime/file_system.h): no file of the layers above it opens, looks at,
# lists or names files itself, in its sources or in what its libraries call.
# Usage: one_door_test.sh SOURCE_DIR [STATIC_LIBRARY...]
set -eu
src=$1
shift
folders="cli app screens savegame tui/controls"
calls='::(open|openat|stat|lstat|fstat|fstatat|access|unlink|rename|mkdir|opendir|readdir|getcwd|realpath)[[:space:]]*\(|\b(fopen|freopen|opendir|getcwd|realpath|getenv|_wgetenv)[[:space:]]*\(|std::(i|o)?fstream|std::filesystem|#include[[:space:]]*<(fstream|filesystem|dirent\.h|windows\.h)>|\b(CreateFile|FindFirstFile|GetFileAttributes|GetCurrentDirectory|GetFullPathName)[AW]?\b'
found=$(cd "$src" && grep -rnE --include='*.cpp' --include='*.h' "$calls" $folders || true)
status=0
if [ -n "$found" ]; then
    echo "files above the run-time library reach the file system themselves:" >&2
    echo "$found" >&2
    status=1
fi
# What the libraries call: no file-system function of the C library or of
# std::filesystem is left undefined in them (the seam defines those calls).
# The command line's library is checked by its sources only: CLI11's path
# validators, which it never uses, come with every file that includes it.
symbols='^(open|open64|openat|openat64|stat|stat64|lstat|lstat64|fstat|fstat64|fstatat|fstatat64|__xstat|__xstat64|__lxstat|__fxstat|fopen|fopen64|opendir|fdopendir|readdir|readdir64|getcwd|realpath|access|unlink|rename)(@.*)?$|^_ZNSt10filesystem|^_ZNKSt10filesystem'
for library in "$@"; do
    used=$(nm -u "$library" 2>/dev/null | awk '{print $NF}' | grep -E "$symbols" | sort -u || true)
    if [ -n "$used" ]; then
        echo "$library calls the file system itself:" >&2
        echo "$used" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "one door: $folders reach files through the run-time library only"
exit "$status"
