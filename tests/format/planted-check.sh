#!/usr/bin/env bash
# The format check over a planted folder: a file in style passes, a file off
# the style fails the check, which names it and only it.
set -uo pipefail
check="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf 'int answer = 42;\n' >"$dir/Good.cpp"
if ! "$check" "$dir" >/dev/null 2>&1; then
  echo "FAIL: a folder in style did not pass"
  exit 1
fi
mkdir -p "$dir/sub"
printf 'int  Answer( ){return 42;}\n' >"$dir/sub/Bad.h"
out="$("$check" "$dir" 2>&1)"
status=$?
if [ "$status" -ne 1 ]; then
  echo "FAIL: a file off the style gave exit status $status, not 1: $out"
  exit 1
fi
if ! grep -q 'sub/Bad.h' <<<"$out" || grep -q 'Good.cpp' <<<"$out"; then
  echo "FAIL: the check should name sub/Bad.h and only it: $out"
  exit 1
fi
echo "ok"
