#!/usr/bin/env bash
# Builds Lumenar and runs every test (unit and offscreen GUI) through CTest: first the
# plain Debug build (build-test/), then the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, scripts/test-asan.sh).
#   --no-asan   only the plain suite, for quick rounds while working; CI runs both
set -euo pipefail
cd "$(dirname "$0")/.."

asan=1
if [ "${1:-}" = "--no-asan" ]; then
    asan=0
fi

"$PWD/scripts/deps.sh"
# Each window test's time limit is set with the test (tests/CMakeLists.txt).
export QT_QPA_PLATFORM=offscreen

start=$SECONDS
cmake --preset testing >/dev/null
cmake --build --preset testing
ctest --preset testing
plain=$((SECONDS - start))
echo "plain suite: ${plain} s (build and run)"

if [ $asan -eq 1 ]; then
    start=$SECONDS
    "$PWD/scripts/test-asan.sh"
    echo "plain suite: ${plain} s, sanitizer suite: $((SECONDS - start)) s (build and run)"
fi
