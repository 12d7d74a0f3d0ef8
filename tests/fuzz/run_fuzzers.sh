#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while, all at once, from the
# seed corpus in tests/fuzz/corpus/<target>/.
#   tests/fuzz/run_fuzzers.sh BUILD_DIR SECONDS [PARALLEL]
# New inputs go to BUILD_DIR/fuzz-work/<target>/ (the seeds stay as they are),
# crashes, leaks, timeouts and runaway memory to BUILD_DIR/fuzz-findings/, each
# target's output to BUILD_DIR/fuzz-logs/<target>.log. Ends non-zero when any
# target found something.
set -uo pipefail
build=$(cd "${1:?build directory}" && pwd) || exit 2
seconds=${2:?seconds per target}
here=$(cd "$(dirname "$0")" && pwd)
targets=("$build"/fuzz/fuzz_*)
[ -x "${targets[0]}" ] || { echo "no fuzz targets in $build/fuzz (make fuzz)" >&2; exit 2; }
parallel=${3:-${#targets[@]}}
mkdir -p "$build/fuzz-work" "$build/fuzz-findings" "$build/fuzz-logs"

run_one() {
    local binary=$1 seconds=$2 build=$3 here=$4
    local name=${binary##*/fuzz_}
    local work="$build/fuzz-work/$name" seeds="$here/corpus/$name"
    local dict=()
    mkdir -p "$work"
    [ -f "$here/dict/$name.dict" ] && dict=(-dict="$here/dict/$name.dict")
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$binary" "$work" "$seeds" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-findings/$name-" >"$build/fuzz-logs/$name.log" 2>&1
    local status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-logs/$name.log" | tail -1)
    if [ $status -eq 0 ]; then
        printf '%-18s %10s runs  clean\n' "$name" "${runs:-?}"
    else
        printf '%-18s %10s runs  FINDING (exit %d): see %s\n' "$name" "${runs:-?}" "$status" \
            "$build/fuzz-logs/$name.log"
        grep -m3 -E 'ERROR:|runtime error|SUMMARY' "$build/fuzz-logs/$name.log" | sed 's/^/    /'
    fi
    return $status
}
export -f run_one

printf '%s\n' "${targets[@]}" |
    xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build" "$here"
status=$?
if [ $status -eq 0 ]; then
    echo "fuzzing: ${#targets[@]} targets for ${seconds} s each, no findings"
else
    echo "fuzzing: findings above (inputs in $build/fuzz-findings/)"
    exit 1
fi
