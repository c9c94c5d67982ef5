#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: once on an ordinary build,
# once on a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (JOV_SKIP_SANITIZERS=1 leaves that one out), then a short run of every fuzz
# target (JOV_SKIP_FUZZ=1 leaves it out).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"

runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
jobs="$(nproc)"

bash "$here/scripts/build.sh" "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

if [ "${JOV_SKIP_SANITIZERS:-0}" != "1" ]; then
  bash "$here/scripts/build.sh" "$here/build-sanitize" -DJOV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$jobs" -LE nosanitize
fi

if [ "${JOV_SKIP_FUZZ:-0}" != "1" ]; then
  bash "$here/scripts/fuzz.sh" "$here/build-fuzz"
fi
