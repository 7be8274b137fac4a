#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (no benchmarks) and runs it. The sanitizer options are in the "asan" test
# preset of CMakePresets.json; leak detection stays on for every test, window tests included.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen

# Tests that show a known fault under the sanitizers while its fix is under way; each
# entry names the fault. Keep this empty otherwise.
excluded=()

cmake --preset asan >/dev/null
cmake --build --preset asan
args=()
if [ ${#excluded[@]} -gt 0 ]; then
    args=(-E "$(IFS='|'; echo "${excluded[*]}")")
fi
ctest --preset asan "${args[@]}"
