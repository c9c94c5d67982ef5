#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_licence_lines.sh on small checkouts of its own: each case adds one
# file beside a source that has its line, and the check must pass, or fail
# and name that file.
#   licence_lines_test.sh <check_licence_lines.sh>
set -euo pipefail
check="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
line='SPDX-License-Identifier: GPL-3.0-or-later'
failed=0

# name | expected (pass or fail) | content (printf format)
cases=(
  "deck.cpp|pass|// $line\n#include <string>\n"
  "tools/gen.py|pass|#!/usr/bin/env python3\n# $line\nprint()\n"
  "desktop/jov.1.in|pass|.\\\\\" $line\n.TH JOV 1\n"
  "README.md|pass|# Notes without a licence line\n"
  "deck.h|fail|#pragma once\n"
  "sub/CMakeLists.txt|fail|add_library(x STATIC x.cpp)\n"
  "scripts/run|fail|#!/bin/sh\necho run\n"
  "late.sh|fail|#!/bin/sh\n# A script.\n# $line\n"
  "other.cpp|fail|// SPDX-License-Identifier: MIT\n"
  "tsan.supp|fail|race:libgomp.so\n"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name expected content <<<"$entry"
  repo="$root/$(echo "$name" | tr '/.' '__')"
  mkdir -p "$repo/$(dirname "$name")"
  git -C "$repo" init -q
  printf "// %s\nint main() {}\n" "$line" >"$repo/main.cpp"
  # shellcheck disable=SC2059  # the content is the case's format
  printf "$content" >"$repo/$name"
  git -C "$repo" add -A
  status=0
  bash "$check" "$repo" >"$repo.out" 2>"$repo.err" || status=$?
  if [ "$expected" = pass ] && [ "$status" != 0 ]; then
    echo "FAIL: $name: the check failed ($status): $(cat "$repo.err")" >&2
    failed=1
  elif [ "$expected" = fail ] && { [ "$status" != 1 ] || ! grep -q "^$name: " "$repo.err"; }; then
    echo "FAIL: $name: the check ended with $status and said: $(cat "$repo.err")" >&2
    failed=1
  fi
done
# Outside a checkout nothing is known to check: skipped.
mkdir "$root/plain"
status=0
bash "$check" "$root/plain" >/dev/null 2>&1 || status=$?
[ "$status" = 77 ] || { echo "FAIL: outside a checkout the check ended with $status, not 77" >&2; failed=1; }
[ "$failed" = 0 ] && echo "${#cases[@]} cases passed"
exit "$failed"
