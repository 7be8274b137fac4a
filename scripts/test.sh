#!/usr/bin/env bash
# Builds Lumenar and runs every test (unit and offscreen GUI) through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TYPE=${BUILD_TYPE:-Debug} BUILD_DIR=${BUILD_DIR:-build-test} "$PWD/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
export QTEST_FUNCTION_TIMEOUT=60000
ctest --test-dir "${BUILD_DIR:-build-test}" --output-on-failure -j2
