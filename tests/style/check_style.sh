#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The C++ sources are in the house style of .clang-format: the formatter would
# change nothing. Exits 77 (skipped) outside a git checkout, where the list of
# the project's own files is not known.
#   check_style.sh <source folder> <clang-format>
set -euo pipefail
cd "$1"
formatter="$2"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: the style is not checked"
  exit 77
fi
files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(git ls-files -z -- '*.cpp' '*.h')
[ "${#files[@]}" -gt 0 ] || { echo "FAIL: no C++ sources found" >&2; exit 1; }
if ! "$formatter" --dry-run --Werror "${files[@]}"; then
  echo "FAIL: run '$formatter -i' on the files named above" >&2
  exit 1
fi
