#!/usr/bin/env bash
# Builds Lumenar and starts it. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/build.sh"
exe="build/src/app/lumenar"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<MSG
No display is available, so the Lumenar window cannot be shown here.
Start it on a virtual display instead:
    xvfb-run -a -s "-screen 0 1280x800x24" $exe $*
or run it from a desktop session (or with ssh -X).
MSG
    exit 1
fi
exec "$exe" "$@"
