#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for SECONDS (default 60) from its seed corpus. Inputs the
# run discovers go to build-fuzz/corpus/, never into the tree; a crash leaves its input in
# build-fuzz/ and fails the script.
#   fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/deps.sh"

seconds=${1:-60}
build=build-fuzz
cxx=${FUZZ_CXX:-clang++}

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

for target in money comments patterns; do
    mkdir -p "$build/corpus/$target"
    log="$build/$target.log"
    status=0
    "$build/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/${target}-" "$build/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1 ||
        status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "fuzz target $target failed (exit $status); the input is in $build/" >&2
        exit "$status"
    fi
    grep -E "^(Done |stat::number_of_executed_units|stat::peak_rss_mb)" "$log" | sed "s/^/$target: /"
done
