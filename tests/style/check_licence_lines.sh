#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file the project tracks opens with its licence's SPDX line:
# C and C++ sources and headers, CMake files, shell and Python scripts (any
# file that starts with "#!" too), sanitizer suppressions, and the templates
# of the desktop entry and the manual pages. The line is the first one, or the
# second after a "#!" line, in the file's own comment form ("// ", "# ",
# '.\" '). Exits 77 (skipped) outside a git checkout, where the list of the
# project's own files is not known.
#   check_licence_lines.sh <source folder>
set -euo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: the licence lines are not checked"
  exit 77
fi
licence='SPDX-License-Identifier: GPL-3.0-or-later'

is_source() {
  case "$1" in
    *.c | *.cc | *.cpp | *.h | *.hpp | *.py | *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.supp) return 0 ;;
    *.desktop.in | *.[1-9].in) return 0 ;;
  esac
  [ "$(head -c 2 -- "$1" | tr -d '\000')" = '#!' ]
}

# The line that must carry the licence: the first, or the second after "#!".
licence_line() {
  local first second
  { IFS= read -r first || true; IFS= read -r second || true; } <"$1"
  if [[ "$first" == '#!'* ]]; then printf '%s' "$second"; else printf '%s' "$first"; fi
}

checked=0
missing=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  is_source "$file" || continue
  checked=$((checked + 1))
  line="$(licence_line "$file")"
  case "$line" in
    "// $licence" | "# $licence" | ".\\\" $licence") ;;
    *) missing+=("$file") ;;
  esac
done < <(git ls-files -z)

[ "$checked" -gt 0 ] || { echo "FAIL: no source files found" >&2; exit 1; }
if [ "${#missing[@]}" -gt 0 ]; then
  for file in "${missing[@]}"; do echo "$file: no '$licence' line at its top" >&2; done
  echo "FAIL: ${#missing[@]} of $checked source files lack the licence line" >&2
  exit 1
fi
echo "$checked source files carry the licence line"
