#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The busy evening of engine_load on the tests' ALSA card (the monotonic
# clock, through ALSA's plug layer; tests/media/alsa_clock_device.cpp) while
# every core is kept busy by a load this bench starts: one spinning process
# per core, at the ordinary priority. The output thread asks for real-time
# priority and should keep time: no underrun, the worst block well under the
# 11.6 ms it lasts (the target is 2 ms).
#
#   bench/engine_stress.sh [build-dir] [seconds]   (300 by default)
#
# JOV_STRESS_LOAD sets the number of spinning processes (by default one per
# core; fewer on a machine others share).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
seconds="${2:-300}"
load="$build/bench/engine_load"
card="$build/tests/media/libjov_alsa_clock.so"
[ -x "$load" ] || { echo "no $load: build first (scripts/build.sh)" >&2; exit 1; }
[ -e "$card" ] || { echo "no $card: the tests' card is built with the tests" >&2; exit 1; }

work="$(mktemp -d)"
spinners=()
cleanup() {
  for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home"
printf 'pcm_type.jovclock { lib "%s" }\npcm.jovcard { type plug slave.pcm { type jovclock file "/dev/null" } }\npcm.!default jovcard\n' \
  "$card" >"$work/home/.asoundrc"

cores="${JOV_STRESS_LOAD:-$(nproc)}"
for _ in $(seq "$cores"); do
  sh -c 'while :; do :; done' &
  spinners+=("$!")
done
echo "$cores spinning processes; $seconds s of the busy evening on the tests' card"
(unset SDL_AUDIODRIVER; HOME="$work/home" JOV_LOAD_OUTPUT=device "$load" 0 "$seconds")
