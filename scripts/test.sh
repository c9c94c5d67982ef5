#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up and runs the whole test suite, warnings as errors in
# every build:
#   1. an ordinary build with Debian's packaging flags (hardening,
#      _FORTIFY_SOURCE, PIE: what dpkg-buildflags gives a package), every
#      test; the install test among them builds the programs once more, in
#      Release, and installs that build;
#   2. AddressSanitizer and UndefinedBehaviorSanitizer, every test, leaks
#      checked (scripts/lsan.supp names the libraries whose caches live to
#      the end of the process);
#   3. ThreadSanitizer, the tests of the threaded platform services (audio
#      engine and devices, media control, mixer device, profile files); the
#      Qt-based tests are left out, since Qt itself is not instrumented.
#      scripts/tsan.supp covers only the synthesizer's OpenMP workers;
#   4. a short run of every fuzz target (scripts/fuzz.sh).
# JOV_SKIP_SANITIZERS=1 leaves out 2 and 3, JOV_SKIP_FUZZ=1 leaves out 4.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh" --test

runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

packaging=()
if command -v dpkg-buildflags >/dev/null 2>&1; then
  flags() { (cd "$here" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
  linker="$(flags LDFLAGS)"
  packaging=(-DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$linker"
    -DCMAKE_SHARED_LINKER_FLAGS="$linker" -DCMAKE_MODULE_LINKER_FLAGS="$linker")
fi
bash "$here/scripts/build.sh" "$here/build" "${packaging[@]}"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

if [ "${JOV_SKIP_SANITIZERS:-0}" != "1" ]; then
  bash "$here/scripts/build.sh" "$here/build-sanitize" -DJOV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$jobs" -LE nosanitize

  # The build runs Qt-based generators of its own (the skin, the icons); Qt is
  # not instrumented, so what ThreadSanitizer would say of them is noise.
  TSAN_OPTIONS="report_bugs=0" bash "$here/scripts/build.sh" "$here/build-tsan" -DJOV_TSAN=ON
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/scripts/tsan.supp" \
    ctest --test-dir "$here/build-tsan" --output-on-failure -j "$jobs" -L 'media|mci|sequencer|cdaudio|mixerdev|profile'
fi

if [ "${JOV_SKIP_FUZZ:-0}" != "1" ]; then
  bash "$here/scripts/fuzz.sh" "$here/build-fuzz"
fi
