#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rack on a desktop's sound server (a private pulseaudio: a null sink and
# a sine source), in the real program under a virtual X server, side by side
# with a common skinned player (qmmp, installed when missing) on the same
# server:
#   - at rest, every panel on, nothing loaded: CPU in ms per minute and
#     wake-ups (context switches of every thread) per second, of the rack and
#     of the peer, after both have settled;
#   - from a click on MASTER's VOL down to the sink's new volume as the
#     server announces it (pactl subscribe): median and longest;
#   - from PLAY on TAPE I, with the output at rest, to the first sound on the
#     sink's monitor: median and longest.
#
#   bench/sound_server_bench.sh [build-dir] [idle-seconds] [rounds]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
idle="${2:-60}"
rounds="${3:-8}"
program="$build/shell/jov300"
sound="$build/tests/e2e/jov300-e2e-sound"
for f in "$program" "$sound"; do
  [ -e "$f" ] || { echo "no $f: build first (scripts/build.sh)" >&2; exit 1; }
done
if ! command -v qmmp >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends qmmp >/dev/null
fi
. "$here/tests/e2e/e2e_lib.sh"
start_x
start_sound_server
export HOME="$work/home"
mkdir -p "$HOME"

# cost <pid> <seconds>: "<CPU ms per minute> <wake-ups per second>" of the process over that span.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { print s }'; }
cost() {
  local t0 s0 t1 s1 hz
  hz="$(getconf CLK_TCK)"
  t0="$(ticks "$1")" s0="$(switches "$1")"
  sleep "$2"
  t1="$(ticks "$1")" s1="$(switches "$1")"
  awk -v t="$((t1 - t0))" -v s="$((s1 - s0))" -v d="$2" -v hz="$hz" \
    'BEGIN { printf "%.1f %.1f\n", t * 1000 / hz * 60 / d, s / d }'
}
# median and longest of numbers on standard input
summary() { sort -n | awk '{ v[NR] = $1 } END { printf "median %.1f ms, longest %.1f ms (%d)\n", v[int((NR + 1) / 2)], v[NR], NR }'; }
now() { date +%s.%N; }

# --- at rest ---------------------------------------------------------------------
start_rack
sleep 10  # past the output's 5 s of rest
read -r rack_cpu rack_wake < <(cost "$rack_pid" "$idle")
qmmp >"$work/qmmp.log" 2>&1 &
peer_pid=$!
sleep 10
read -r peer_cpu peer_wake < <(cost "$peer_pid" "$idle")
kill "$peer_pid" 2>/dev/null || true
echo "at rest, ${idle} s: rack ${rack_cpu} ms CPU/min, ${rack_wake} wake-ups/s; qmmp ${peer_cpu} ms CPU/min, ${peer_wake} wake-ups/s"
awk -v a="$rack_cpu" -v b="$peer_cpu" 'BEGIN { if (b > 0) printf "  rack/qmmp CPU: %.2f\n", a / b }'

# --- a click on VOL down to the sink's volume --------------------------------------
"$sound" tone "$work/a440.wav" 440 600
stop_rack "the rack asked on close"
start_rack "$work/a440.wav"
sleep 1
pactl subscribe | while read -r line; do echo "$(now) $line"; done >"$work/events" &
sleep 0.5
: >"$work/click-latency"
for n in $(seq "$rounds"); do
  pactl set-sink-volume testsink 100%
  sleep 0.4
  t0="$(now)"
  panel_top=0
  click 455 63
  sleep 0.5
  awk -v t0="$t0" '$1 > t0 && /on sink #/ { printf "%.1f\n", ($1 - t0) * 1000; exit }' "$work/events" >>"$work/click-latency"
done
echo "click on VOL down -> the sink's new volume: $(summary <"$work/click-latency")"

# --- PLAY at rest to the first sound on the sink -------------------------------------
# A stream of silence keeps the null sink in step with the clock, as a card's
# sink is; an idle null sink renders seconds ahead and would delay any sound.
pacat --latency-msec=10 --raw --format=float32le --channels=2 --rate=44100 -d testsink </dev/zero &
: >"$work/play-latency"
panel_top=160
for n in $(seq "$rounds"); do
  click 500 132  # STOP
  sleep 6        # the output rests
  parec --latency-msec=5 --raw --format=float32le --channels=2 --rate=44100 -d testsink.monitor >"$work/heard.raw" &
  rec=$!
  sleep 1
  t0="$(now)"
  click 536 132  # PLAY
  sleep 1
  kill "$rec"
  t1="$(now)"
  wait "$rec" 2>/dev/null || true
  python3 - "$work/heard.raw" "$t0" "$t1" >>"$work/play-latency" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%df" % (len(data) // 4), data[: len(data) // 4 * 4])
frames = len(samples) // 2
t0, t1 = float(sys.argv[2]), float(sys.argv[3])
first = next((i for i in range(frames) if abs(samples[2 * i]) > 0.01), None)
if first is not None:
    # The recording ends when it was stopped: frame i was heard (frames - i) / 44100 s before.
    print("%.1f" % ((t1 - (frames - first) / 44100.0 - t0) * 1000))
PY
done
echo "PLAY at rest -> first sound on the sink: $(summary <"$work/play-latency")"
