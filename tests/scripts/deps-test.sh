#!/usr/bin/env bash
# scripts/deps.sh run by a user who is not root, on a machine without sudo, with a package
# missing: it must say that root installs them and give the apt-get line, not fail on sudo.
set -euo pipefail
script=$1/scripts/deps.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Only these commands are on the PATH: no sudo, a user who is not root, and one package
# that dpkg does not know.
mkdir "$tmp/bin"
for tool in grep cat; do ln -s "$(command -v "$tool")" "$tmp/bin/$tool"; done
printf '#!%s\necho 1000\n' "$BASH" >"$tmp/bin/id"
printf '#!%s\n[ "$3" = cups ] && exit 1\nprintf "install ok installed"\n' "$BASH" >"$tmp/bin/dpkg-query"
printf '#!%s\necho apt-get must not run >&2\nexit 99\n' "$BASH" >"$tmp/bin/apt-get"
chmod +x "$tmp/bin/"*

rc=0
PATH="$tmp/bin" "$BASH" "$script" >"$tmp/out" 2>&1 || rc=$?
cat "$tmp/out"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ $rc -eq 1 ] || fail "exit code $rc, expected 1"
grep -q "must be installed as root" "$tmp/out" || fail "no word of root"
grep -qx "    apt-get update && apt-get install -y --no-install-recommends cups" "$tmp/out" ||
    fail "no apt-get line naming the one missing package"
! grep -q "command not found" "$tmp/out" || fail "a command was not found"
echo "deps.sh without sudo: ok"
