#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs them.
#
#   scripts/fuzz.sh TARGET [SECONDS]   one target (default 60 s) with its dictionary and corpus
#   scripts/fuzz.sh all SECONDS        every target in turn, then executions, new coverage and
#                                      findings per target
#   scripts/fuzz.sh list               the targets
#
# New inputs go to build-fuzz/corpus/TARGET (the seeds in fuzz/corpus/TARGET stay as they are);
# findings go to build-fuzz/findings/TARGET. Copy a finding into fuzz/corpus/TARGET once its
# cause is fixed: the test build replays that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz
targets=(config preset_xml preset_legacy preset_hr310 preset_ks640 firmware reports serial_log product_list
         recording_wav recording_aiff user_impulse cabinet_file)

usage() {
    echo "usage: scripts/fuzz.sh TARGET [SECONDS] | all SECONDS | list" >&2
    echo "targets: ${targets[*]}" >&2
    exit 2
}

is_target() {
    local t
    for t in "${targets[@]}"; do
        [ "$t" = "$1" ] && return 0
    done
    return 1
}

build_targets() {
    bash scripts/install-deps.sh
    cmake -S . -B "$build" \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
        -DTELVO_SANITIZE=ON -DTELVO_FUZZ=ON -DTELVO_BUILD_TESTS=OFF -DTELVO_BUILD_BENCHMARKS=OFF >/dev/null
    # -j4: the machine is shared with other builds.
    cmake --build "$build" --target "$@" -j4
}

# Runs one target for a number of seconds; its libFuzzer log goes to build-fuzz/logs/TARGET.log.
run_target() {
    local target=$1 seconds=$2
    local corpus=$build/corpus/$target findings=$build/findings/$target log=$build/logs/$target.log
    mkdir -p "$corpus" "$findings" "$build/logs" "$build/tmp"

    local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                   -artifact_prefix="$findings/")
    [ -f "fuzz/dict/$target.dict" ] && options+=(-dict="fuzz/dict/$target.dict")

    # The harnesses write their files in a scratch folder: in memory where possible (file
    # writes flush to disk), and removed after the run even when it stopped on a finding.
    local scratch
    scratch=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "$build/tmp" )/telvo-fuzz.XXXXXX")
    TMPDIR=$scratch \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" "fuzz/corpus/$target" 2>&1 | tee "$log" || true
    rm -rf "$scratch"
}

# One line per target from its log and findings folder.
summarise() {
    local target=$1 started=$2 log=$build/logs/$1.log
    local execs rate added cov findings
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    added=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    findings=$(find "$build/findings/$target" -type f -newer "$started" | wc -l)
    printf '%-14s %12s %10s %10s %8s %9s\n' "$target" "${execs:-?}" "${rate:-?}" "${added:-?}" "${cov:-?}" "$findings"
    find "$build/findings/$target" -type f -newer "$started" -printf '    %p\n'
}

[ $# -ge 1 ] || usage

case $1 in
    list)
        printf '%s\n' "${targets[@]}"
        ;;
    all)
        [ $# -eq 2 ] || usage
        build_targets fuzz_all
        stamps=()
        for target in "${targets[@]}"; do
            stamp=$(mktemp)
            stamps+=("$stamp")
            run_target "$target" "$2"
        done
        echo
        printf '%-14s %12s %10s %10s %8s %9s\n' target executions "execs/s" "new units" coverage findings
        for i in "${!targets[@]}"; do
            summarise "${targets[$i]}" "${stamps[$i]}"
            rm -f "${stamps[$i]}"
        done
        ;;
    *)
        is_target "$1" || usage
        build_targets "fuzz_$1"
        stamp=$(mktemp)
        run_target "$1" "${2:-60}"
        echo
        printf '%-14s %12s %10s %10s %8s %9s\n' target executions "execs/s" "new units" coverage findings
        summarise "$1" "$stamp"
        rm -f "$stamp"
        ;;
esac
