#!/usr/bin/env bash
# Builds the Debian package from a Release build of its own (build-release/) and checks it
# as PackageTest checks the test build's, here with the optimised, hardened program that
# users install: build-release/package/lumenar_<version>-<revision>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DLUMENAR_BUILD_BENCH=OFF >/dev/null
cmake --build build-release
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
tests/package/check-package.sh build-release "$version" build-release/package
