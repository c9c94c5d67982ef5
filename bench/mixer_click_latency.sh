#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From a click to the ear: the real program in a virtual X server plays a
# 440 Hz file on TAPE I through the tests' card (tests/media/alsa_clock_device.cpp,
# on the monotonic clock, through ALSA's plug layer as a real card's default
# is, which records when it played every frame); the mixer's volume keys are
# clicked, down and up by turns, at irregular times; for each click it prints
# the time from just before the click was sent to the first 10 ms of the
# output played at the new level, and the longest and the median of them.
# With --sdl the program plays on the same card through SDL's ALSA output.
#
#   bench/mixer_click_latency.sh [build-dir] [clicks] [--sdl]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
clicks="${2:-20}"
program="$build/shell/jov300"
sound="$build/tests/e2e/jov300-e2e-sound"
module="$build/tests/media/libjov_alsa_clock.so"
for f in "$program" "$sound" "$module"; do
  [ -e "$f" ] || { echo "no $f: build first (scripts/build.sh)" >&2; exit 1; }
done
. "$here/tests/e2e/e2e_lib.sh"
start_x

# The card, the program's default device either way.
export HOME="$work/home"
mkdir -p "$HOME"
played="$work/card.raw"
cat >"$HOME/.asoundrc" <<CONF
pcm_type.jovclock { lib "$module" }
pcm.jovcard { type plug slave.pcm { type jovclock file "$played" } }
pcm.!default jovcard
CONF
if [ "${3:-}" = "--sdl" ]; then
  export SDL_AUDIODRIVER=alsa
else
  unset SDL_AUDIODRIVER
fi
"$sound" tone "$work/a440.wav" 440 120
start_rack "$work/a440.wav"
sleep 1.5
panel_top=160
click 536 132  # TAPE I's PLAY
sleep 1.5
shot playing
[ -s "$played.index" ] || fail "nothing played on the card: $(cat "$work/rack.log")"

# The clicks: volume down, then up, ... on the mixer panel (MASTER).
panel_top=0
python3 - "$clicks" "$work/clicks" $(at 455 63) $(at 455 26) <<'PY'
import random, subprocess, sys, time
clicks, out, dx, dy, ux, uy = sys.argv[1:]
random.seed(7)
with open(out, 'w') as f:
    for i in range(int(clicks)):
        x, y = (dx, dy) if i % 2 == 0 else (ux, uy)
        subprocess.run(['xdotool', 'mousemove', x, y])
        time.sleep(0.05)
        t = time.monotonic()
        subprocess.run(['xdotool', 'click', '1'])
        f.write(f'{t:.6f}\n')
        time.sleep(0.4 + random.random() * 0.4)
PY
sleep 0.5
stop_rack

python3 - "$played" "$work/clicks" <<'PY'
import array, sys
played, clicks = sys.argv[1], sys.argv[2]
starts = [tuple(map(float, l.split())) for l in open(played + '.index')]
data = array.array('f'); data.frombytes(open(played, 'rb').read())
left = data[0::2]
rate, win = 44100, 441
def when(f):
    s = starts[0]
    for t in starts:
        if t[1] <= f: s = t
    return s[0] + (f - s[1]) / rate
def frame_at(t):  # the first frame heard at or after t
    lo, hi = int(starts[0][1]), len(left) - 1
    while lo < hi:
        mid = (lo + hi) // 2
        if when(mid) < t: lo = mid + 1
        else: hi = mid
    return lo
def peak(f): return max(abs(v) for v in left[f:f + win])
lat = []
for line in open(clicks):
    t = float(line)
    f = frame_at(t)
    before = peak(max(f - win, 0))
    g = f
    while g + win < len(left) and abs(peak(g) - before) < 0.1 * before:
        g += 32
    if g + win < len(left) and when(g) - t < 1.0:
        lat.append(when(g) - t)
lat.sort()
if not lat:
    sys.exit('no click changed the level')
print(f'{len(lat)} clicks heard: longest {1000 * lat[-1]:.1f} ms, median {1000 * lat[len(lat) // 2]:.1f} ms, shortest {1000 * lat[0]:.1f} ms')
PY
