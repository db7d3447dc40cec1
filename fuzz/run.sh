#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, into build-fuzz/), replays every seed
# corpus through CTest, then fuzzes each target for FUZZ_SECONDS seconds (60
# by default), all targets at once. The tree's corpora are only read: new
# inputs go to a scratch directory. Crash inputs are kept in
# build-fuzz/fuzz-artifacts/. Fails if any target finds anything.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"
build="${FUZZ_BUILD:-$top/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="$(nproc 2>/dev/null || echo 2)"
targets=(party_scan change_list range_validator patched_copy key_decoder terminal_input utf8 apply_input)

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPARTYEDIT_FUZZ=ON -DPARTYEDIT_TESTS=OFF
cmake --build "$build" --target fuzz_targets -j "$jobs"

(cd "$build" && ctest --output-on-failure -R '_corpus$')

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/partyedit-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

declare -A pids
for t in "${targets[@]}"; do
    mkdir -p "$scratch/$t"
    extra=()
    # A whole party (make_savegame --extent) follows its name; leave room before and after it.
    [[ $t == party_scan ]] && extra+=(-max_len=8192)
    [[ $t == patched_copy ]] && extra+=(-max_len=8192)
    # show --json prints some 10 KB.
    [[ $t == apply_input ]] && extra+=(-max_len=32768)
    # The scratch directory comes first: new inputs go there, the tree's corpus is only read.
    "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/${t}-" "${extra[@]}" \
        "$scratch/$t" "$here/corpus/$t" >"$scratch/$t.log" 2>&1 &
    pids[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
    if wait "${pids[$t]}"; then
        echo "== $t: no findings ($(grep -E '^Done [0-9]+ runs' "$scratch/$t.log" || echo '?'))"
    else
        failed=1
        echo "== $t: FOUND A PROBLEM; log tail:"
        tail -n 40 "$scratch/$t.log"
    fi
    cp "$scratch/$t.log" "$artifacts/${t}.log"
done

if [[ $failed -ne 0 ]]; then
    echo "fuzzing found problems; inputs in $artifacts" >&2
    exit 1
fi
echo "fuzzing: all ${#targets[@]} targets ran ${seconds}s without findings"
