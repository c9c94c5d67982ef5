#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How soon the desktop's Quit (MPRIS 2) ends the rack: the real program in a
# virtual X server, on a private session bus, playing a file on TAPE I; Quit
# is sent with dbus-send, and the time from just before it to the process's
# end is measured, several times. Prints each, and the longest; fails when the
# longest is above half a second.
#
#   bench/quit_latency.sh [build-dir] [runs]
set -euo pipefail
if [ -z "${JOV_QUIT_BENCH_BUS:-}" ]; then
  JOV_QUIT_BENCH_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${2:-5}"
program="$build/shell/jov300"
sound="$build/tests/e2e/jov300-e2e-sound"
for f in "$program" "$sound"; do
  [ -e "$f" ] || { echo "no $f: build first (scripts/build.sh)" >&2; exit 1; }
done
. "$here/tests/e2e/e2e_lib.sh"
start_x
use_disk_audio
"$sound" tone "$work/a440.wav" 440 60

name=org.mpris.MediaPlayer2.jov300
longest=0
for run in $(seq "$runs"); do
  start_rack "$work/a440.wav"
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames 2>/dev/null |
      grep -q "\"$name\"" && break
    sleep 0.1
  done
  sleep 1
  before="$(date +%s%N)"
  dbus-send --session --type=method_call --dest="$name" /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Quit
  while kill -0 "$rack_pid" 2>/dev/null; do sleep 0.002; done
  after="$(date +%s%N)"
  wait_rack_end "Quit did not end the rack" "the rack ended with an error after Quit"
  ms=$(((after - before) / 1000000))
  echo "run $run: Quit ended the rack in $ms ms"
  [ "$ms" -gt "$longest" ] && longest=$ms
done
echo "longest: $longest ms (limit 500 ms)"
[ "$longest" -le 500 ] || { echo "Quit takes longer than half a second" >&2; exit 1; }
