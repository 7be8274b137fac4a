#!/usr/bin/env bash
# Formats the tracked C++ sources with clang-format and the tree's .clang-format.
#   scripts/format.sh                 format every tracked *.h / *.cpp in place
#   scripts/format.sh FILE...         format only these files
#   scripts/format.sh --check [FILE...]  change nothing; list the files that would change
#                                     and exit 1 when there is any
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    shift
fi

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
    echo "clang-format not found (Debian package clang-format); set CLANG_FORMAT to use another" >&2
    exit 2
fi

if [ $# -gt 0 ]; then
    # Only C++ sources: clang-format would take any other file named here for C++ too.
    files=()
    for f in "$@"; do
        case "$f" in *.h | *.cpp) files+=("$f") ;; esac
    done
else
    mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
fi
[ ${#files[@]} -eq 0 ] && exit 0

if [ $check -eq 0 ]; then
    "$clang_format" -i --style=file "${files[@]}"
    exit 0
fi

status=0
for f in "${files[@]}"; do
    if ! "$clang_format" --style=file "$f" | cmp -s - "$f"; then
        echo "needs formatting: $f"
        status=1
    fi
done
exit $status
