#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test suite: installs what is missing, builds under build/ (or $ORVEX_BUILD) and runs
# every test headless. Then the same suite under AddressSanitizer with UndefinedBehaviorSanitizer
# (build/asan), the radio worker's tests (label reader) under ThreadSanitizer (build/tsan) and a bounded libFuzzer
# run of each fuzz target from its seed corpus (build/fuzz), each folder inside the build folder.
# Every stage builds with warnings as errors. Any failure or sanitizer report fails the script.
#
# ORVEX_QUICK=1 runs only the first stage (normal build and ctest), for a quick check while
# developing; CI runs everything.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# Seconds each fuzz target runs: about a minute in all, whatever the machine's speed.
orvex_fuzz_seconds=(fuzz_civ_decoder:20 fuzz_station_file:15 fuzz_freq_codec:10
                    fuzz_station_line:10 fuzz_rigctl_line:10 fuzz_radio_address:5
                    fuzz_scope_assembler:10 fuzz_memory_record:10)
orvex_sanitizers=$ORVEX_ROOT/tests/sanitizers

export QT_QPA_PLATFORM=offscreen

stage_tests() {
    orvex_build "$ORVEX_BUILD" -DORVEX_WERROR=ON
    cd "$ORVEX_BUILD"
    ctest --output-on-failure -j "$(nproc)"
}

# orvex_quiet_build DIR COMMAND...: the build's output goes to a log, shown only when the build
# fails, so that the first stage's output stays the one to read.
orvex_quiet_build() {
    local dir=$1; shift
    mkdir -p "$dir"
    if ! "$@" >"$dir/build.log" 2>&1; then
        tail -n 60 "$dir/build.log"
        echo "build failed; the whole log is $dir/build.log"
        return 1
    fi
}

# Only the fuzz targets and the libraries they link, with clang.
orvex_build_fuzzers() {
    local dir=$1
    cmake -S "$ORVEX_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DORVEX_SANITIZE=address -DORVEX_FUZZ=ON -DBUILD_TESTING=OFF
    cmake --build "$dir" -j "$(nproc)" --target orvex_fuzzers
}

# orvex_reports_dir BUILD: sanitizers write their reports here (log_path), so that a report from a
# process a test starts (the simulator, the program) counts as well as one from the test itself.
orvex_reports_dir() {
    local reports=$1/sanitizer-reports
    rm -rf "$reports"
    mkdir -p "$reports"
    echo "$reports"
}

# Shows every report and fails when there is one; other sanitizer notes are only shown.
orvex_check_reports() {
    local reports=$1 file found=0
    for file in "$reports"/*; do
        [ -e "$file" ] || continue
        if grep -qE 'ERROR: [A-Za-z]+Sanitizer|WARNING: ThreadSanitizer|runtime error:' "$file"; then
            echo "--- sanitizer report: $file"
            found=1
        else
            echo "--- sanitizer note: $file"
        fi
        cat "$file"
    done
    return "$found"
}

stage_asan() {
    local dir=$ORVEX_BUILD/asan reports rc=0
    orvex_quiet_build "$dir" orvex_build "$dir" -DORVEX_SANITIZE=address -DORVEX_WERROR=ON
    reports=$(orvex_reports_dir "$dir")
    export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_string_checks=1:log_path=$reports/asan
    export LSAN_OPTIONS=suppressions=$orvex_sanitizers/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$reports/asan
    cd "$dir"
    ctest --output-on-failure -j "$(nproc)" || rc=1
    orvex_check_reports "$reports" || rc=1
    return "$rc"
}

stage_tsan() {
    local dir=$ORVEX_BUILD/tsan reports rc=0
    orvex_quiet_build "$dir" orvex_build "$dir" -DORVEX_SANITIZE=thread -DORVEX_WERROR=ON
    reports=$(orvex_reports_dir "$dir")
    # die_after_fork=0: the simulator fixture starts its process from a test with threads.
    export TSAN_OPTIONS=die_after_fork=0:second_deadlock_stack=1:suppressions=$orvex_sanitizers/tsan.supp:log_path=$reports/tsan
    # TSan needs a memory layout that some kernels' address randomisation breaks; turn it off
    # where the container allows that.
    local norandom=()
    if setarch "$(uname -m)" -R true 2>/dev/null; then
        norandom=(setarch "$(uname -m)" -R)
    fi
    cd "$dir"
    "${norandom[@]}" ctest --output-on-failure -j "$(nproc)" -L reader || rc=1
    orvex_check_reports "$reports" || rc=1
    return "$rc"
}

stage_fuzz() {
    local dir=$ORVEX_BUILD/fuzz entry name seconds runs artifact rc=0
    orvex_quiet_build "$dir" orvex_build_fuzzers "$dir"
    export ASAN_OPTIONS=detect_leaks=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    rm -rf "$dir/artifacts"
    mkdir -p "$dir/artifacts"
    for entry in "${orvex_fuzz_seconds[@]}"; do
        name=${entry%:*}
        seconds=${entry#*:}
        # New inputs go to the scratch corpus first named; the committed seeds stay as they are.
        rm -rf "$dir/corpus/$name"
        mkdir -p "$dir/corpus/$name"
        if "$dir/fuzz/$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
            -artifact_prefix="$dir/artifacts/$name-" \
            "$dir/corpus/$name" "$ORVEX_ROOT/fuzz/corpus/$name" >"$dir/$name.log" 2>&1; then
            runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/$name.log")
            echo "$name: ${runs:-?} runs in $seconds s, no report"
        else
            tail -n 60 "$dir/$name.log"
            for artifact in "$dir/artifacts/$name-"*; do
                [ -e "$artifact" ] || continue
                echo "$name failed on $artifact:"
                od -A d -t x1 "$artifact" | head -n 20
            done
            rc=1
        fi
    done
    return "$rc"
}

orvex_results=()
orvex_failed=0
# orvex_stage TITLE FUNCTION: runs the stage in a subshell of its own, records result and time.
orvex_stage() {
    local title=$1 start=$SECONDS rc
    echo
    echo "=== $title"
    set +e
    (set -e; "$2")
    rc=$?
    set -e
    local outcome=passed
    if [ "$rc" -ne 0 ]; then
        outcome=FAILED
        orvex_failed=1
    fi
    orvex_results+=("$(printf '%-28s %-7s %4d s' "$title" "$outcome" $((SECONDS - start)))")
}

orvex_install_missing
orvex_stage "tests" stage_tests
if [ "${ORVEX_QUICK:-0}" != 1 ]; then
    orvex_stage "tests under ASan+UBSan" stage_asan
    orvex_stage "worker tests under TSan" stage_tsan
    orvex_stage "fuzzing" stage_fuzz
fi

echo
printf '%s\n' "${orvex_results[@]}"
exit "$orvex_failed"
