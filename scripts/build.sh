#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the program and its tests, warnings as errors.
#   scripts/build.sh [build-dir] [extra cmake options...]
# The options given win over these defaults (e.g. -DBUILD_TESTING=OFF
# -DJOV_WERROR=OFF, as scripts/run.sh builds). CMAKE_BUILD_PARALLEL_LEVEL, if
# set, is the number of jobs; else every core.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
shift || true
generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOV_WERROR=ON -DBUILD_TESTING=ON "$@"
else
  cmake -S "$here" -B "$build" -DJOV_WERROR=ON -DBUILD_TESTING=ON "$@" >/dev/null
fi
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
