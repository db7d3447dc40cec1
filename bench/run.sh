#!/bin/sh
# make bench: a Release build in build-bench, three synthetic saved games
# (1 MiB, 64 MiB, 256 MiB, the party at the end) in a temporary directory, and
# one table of every figure against its anchor, measured in the same run.
#   BENCH_RUNS=N   timed runs per side (default 9)
#   TMPDIR=DIR     where the saved games go (about 1 GiB of free space needed)
set -eu

cd "$(dirname "$0")/.."
BUILD=build-bench
RUNS=${BENCH_RUNS:-9}

for tool in cmake grep cp sync; do
    command -v "$tool" >/dev/null 2>&1 || { echo "bench: $tool is needed" >&2; exit 1; }
done

mkdir -p "$BUILD"
LOG="$BUILD/bench-build.log"
{ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DPARTYEDIT_BENCH=ON -DPARTYEDIT_TESTS=OFF &&
  cmake --build "$BUILD" -j "$(nproc 2>/dev/null || echo 2)"; } >"$LOG" 2>&1 ||
    { cat "$LOG" >&2; echo "bench: the build failed" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/partyedit-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

EXTENT=$("$BUILD/tools/make_savegame" --extent)
games=""
for entry in 1:1MiB 64:64MiB 256:256MiB; do
    mib=${entry%%:*}
    label=${entry#*:}
    size=$((mib * 1024 * 1024))
    base=$((size - EXTENT - 100))
    file="$WORK/save-$label.dbs"
    "$BUILD/tools/make_savegame" "$file" --size "$size" --offset "$base" >/dev/null
    games="$games $file:$base:$label"
done

echo "Machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo "Kernel: $(uname -sr); file system of $WORK: $(df -T "$WORK" | awk 'NR==2 {print $2}')"
# shellcheck disable=SC2086
"$BUILD/bench/bench_table" --work "$WORK/run" --editor "$BUILD/partyedit" --runs "$RUNS" $games
