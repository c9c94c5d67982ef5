#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a short while, starting from
# its seed corpus in tests/fuzz/corpus/<target> when it has one. New inputs go
# to a scratch folder, never into the tree. A fault or a hang fails the run.
#   scripts/fuzz.sh [build-dir]    JOV_FUZZ_SECONDS (default 30) per target
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-fuzz}"
seconds="${JOV_FUZZ_SECONDS:-30}"
generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DJOV_FUZZ=ON -DJOV_SANITIZE=ON -DJOV_WERROR=ON >/dev/null
fi

targets=()
for source in "$here"/tests/fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
  corpus=("$scratch/$target")
  mkdir -p "${corpus[0]}"
  if [ -d "$here/tests/fuzz/corpus/$target" ]; then
    corpus+=("$here/tests/fuzz/corpus/$target")
  fi
  echo "fuzzing $target for ${seconds}s"
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
    -artifact_prefix="$scratch/" -print_final_stats=1 "${corpus[@]}" 2>"$scratch/$target.log" || {
      tail -50 "$scratch/$target.log"
      echo "fuzz target $target failed; the input is in the log above"
      exit 1
    }
  grep -E "^(stat::number_of_executed_units|Done)" "$scratch/$target.log" || true
done
