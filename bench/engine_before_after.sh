#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs bench/engine_load.cpp on this tree and on an earlier commit (by default
# where this branch left main), with the same source, and prints both.
#
#   bench/engine_before_after.sh [commit] [seconds-of-sound] [seconds-of-device-clock]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
before="${1:-$(git -C "$here" merge-base HEAD main)}"
sound="${2:-20}"
device="${3:-60}"
jobs="$(( $(nproc) < 8 ? $(nproc) : 8 ))"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

build() {  # source-dir build-dir
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$2" -j "$jobs" --target engine_load >/dev/null
}

git -C "$here" archive "$before" | tar -x -C "$work" --one-top-level=before
cp "$here/bench/engine_load.cpp" "$work/before/bench/"
if ! grep -q engine_load "$work/before/bench/CMakeLists.txt"; then
  cat >>"$work/before/bench/CMakeLists.txt" <<'CMAKE'
add_executable(engine_load engine_load.cpp)
target_include_directories(engine_load PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_load PRIVATE jov_mci PkgConfig::SNDFILE)
CMAKE
fi
build "$work/before" "$work/before-build"
build "$here" "$work/after-build"

export SDL_AUDIODRIVER=dummy
echo "before ($(git -C "$here" rev-parse --short "$before")):"
"$work/before-build/bench/engine_load" "$sound" "$device"
echo "after ($(git -C "$here" rev-parse --short HEAD)$(git -C "$here" diff --quiet || echo ', with changes')):"
"$work/after-build/bench/engine_load" "$sound" "$device"
