#!/bin/sh
# make bench: a Release build in build-bench (and the editor once more with the
# shared C++ run-time, as a distribution builds it, in build-bench-shared),
# synthetic saved games of 1 MiB, 64 MiB, 256 MiB and 1 GiB with two fillers
# (no capital letters; every byte value), the party at the end, a file of
# nothing but "A" for the worst-case scan, and where loop mounts are allowed a
# btrfs image for the copy that shares blocks; then one table of every figure
# against its anchor, measured in the same run.
#   BENCH_RUNS=N   pairs of timed runs per figure (default 9)
#   TMPDIR=DIR     where the saved games go (about 4 GiB of free space needed)
#   BENCH_ONLY=P,… only these parts of the table: locate, show, worst, search,
#                  copy, set, terminal, start, parties
set -eu

cd "$(dirname "$0")/.."
BUILD=build-bench
SHARED=build-bench-shared
RUNS=${BENCH_RUNS:-9}
JOBS=$(nproc 2>/dev/null || echo 2)

for tool in cmake grep rg cp sync dd dialog; do
    command -v "$tool" >/dev/null 2>&1 || { echo "bench: $tool is needed" >&2; exit 1; }
done

mkdir -p "$BUILD" "$SHARED"
LOG="$BUILD/bench-build.log"
{ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DPARTYEDIT_BENCH=ON -DPARTYEDIT_TESTS=OFF &&
  cmake --build "$BUILD" -j "$JOBS" &&
  cmake -S . -B "$SHARED" -DCMAKE_BUILD_TYPE=Release -DPARTYEDIT_TESTS=OFF \
      -DPARTYEDIT_STATIC_RUNTIME=OFF &&
  cmake --build "$SHARED" -j "$JOBS" --target partyedit; } >"$LOG" 2>&1 ||
    { cat "$LOG" >&2; echo "bench: the build failed" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/partyedit-bench.XXXXXX")
MOUNT="$WORK/btrfs"
cleanup() {
    if mountpoint -q "$MOUNT" 2>/dev/null; then umount "$MOUNT"; fi
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

# The programs measured, installed as a package installs them: a file fresh
# from the linker (written a page at a time) sits in the page cache in pages
# of 4 KiB, where one copied whole (or read from the disk) sits in larger
# ones, which the kernel maps faster at every start. The anchors (grep, rg,
# dialog) are installed programs too.
BIN="$WORK/bin"
mkdir -p "$BIN"
for program in bench_table locate_party memchr_floor patched_copy read_floor search_table; do
    install -m 755 "$BUILD/bench/$program" "$BIN/$program"
done
install -m 755 "$BUILD/partyedit" "$BIN/partyedit"
install -m 755 "$SHARED/partyedit" "$BIN/partyedit-shared"

EXTENT=$("$BUILD/tools/make_savegame" --extent)
games=""
for mib in 1 64 256 1024; do
    size=$((mib * 1024 * 1024))
    base=$((size - EXTENT - 100))
    label=${mib}MiB
    [ "$mib" -eq 1024 ] && label=1GiB
    for filler in no-capitals every-byte; do
        file="$WORK/save-$label-$filler.dbs"
        "$BUILD/tools/make_savegame" "$file" --size "$size" --offset "$base" \
            --filler "$filler" >/dev/null
        games="$games $file:$base:$label,_$filler"
    done
done

# The terminal session's saved game: the sample the demo starts on.
sample="$WORK/sample.dbs"
"$BUILD/tools/make_savegame" "$sample" >/dev/null
sample_size=$(wc -c <"$sample" | tr -d ' ')

worst="$WORK/all-a.bin"
head -c $((256 * 1024 * 1024)) /dev/zero | tr '\0' 'A' >"$worst"

# The copy on a file system that shares blocks between files, where allowed.
copyonly=""
mkdir -p "$MOUNT"
if command -v mkfs.btrfs >/dev/null 2>&1 && truncate -s 2G "$WORK/btrfs.img" &&
    mkfs.btrfs -q "$WORK/btrfs.img" >/dev/null 2>&1 &&
    mount -o loop "$WORK/btrfs.img" "$MOUNT" 2>/dev/null; then
    size=$((256 * 1024 * 1024))
    base=$((size - EXTENT - 100))
    "$BUILD/tools/make_savegame" "$MOUNT/save.dbs" --size "$size" --offset "$base" >/dev/null
    sync
    copyonly="--copy-only $MOUNT/save.dbs:$base:256MiB_on_btrfs_(loop)"
else
    echo "bench: no loop-mounted btrfs here (mkfs.btrfs or mount -o loop refused); no shared-block row" >&2
fi

# The files are measured warm in the page cache and with nothing left to write
# back, so no run pays for the writing of the files made before it.
sync

echo "Machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
    "$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo) RAM"
echo "Load: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 minutes) when the table started"
echo "Kernel: $(uname -sr); file system of $WORK: $(df -T "$WORK" | awk 'NR==2 {print $2}');" \
    "$(grep --version | head -n 1), $(rg --version | head -n 1), $(dialog --version 2>&1 | head -n 1)"
# shellcheck disable=SC2086
"$BIN/bench_table" --work "$WORK/run" --editor "$BIN/partyedit" \
    --shared-editor "$BIN/partyedit-shared" --runs "$RUNS" --worst "$worst" \
    --sample "$sample:0:sample_of_${sample_size}_bytes" ${BENCH_ONLY:+--only "$BENCH_ONLY"} $copyonly $games |
    sed 's/_/ /g'
