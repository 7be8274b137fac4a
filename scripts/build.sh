#!/usr/bin/env bash
# Configures and builds Lumenar with the dev preset (build/, RelWithDebInfo).
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/deps.sh"
cmake --preset dev >/dev/null
cmake --build --preset dev
