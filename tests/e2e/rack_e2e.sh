#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X window: it opens at its size with the window
# class JovRack, a second start hands over to it and ends, a click on the MIDI
# panel switch shrinks the rack, Alt+F4 closes it and the switches are stored.
#   rack_e2e.sh <path to jov300>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
start_x

start_rack
[ "$WIDTH" = 583 ] && [ "$HEIGHT" = 472 ] || fail "window is ${WIDTH}x${HEIGHT}, not 583x472"
[ "$X" = $(((1024 - 583) / 2)) ] && [ "$Y" = $(((768 - 472) / 2)) ] || fail "window at $X,$Y is not centred"
# The X window class is the rack's window class.
xprop -id "$window" WM_CLASS | grep -q '"JovRack"$' || fail "the window's class is not JovRack: $(xprop -id "$window" WM_CLASS)"

# A second start finds the first, hands over and ends.
timeout 30 "$program" >"$work/second.log" 2>&1 || fail "the second start did not end by itself"
kill -0 "$rack_pid" 2>/dev/null || fail "the first copy ended"

# The MIDI panel switch: client (351, 16), 19 x 19.
click 360 25
for _ in $(seq 200); do
  window_geometry
  [ "$HEIGHT" = 422 ] && break
  sleep 0.1
done
[ "$HEIGHT" = 422 ] || fail "the rack is $HEIGHT high after the MIDI switch, not 422"

stop_rack
grep -q '^MidiOn=NO' "$settings" || fail "jov.ini does not hold MidiOn=NO"
grep -q '^WaveOn=YES' "$settings" || fail "jov.ini does not hold WaveOn=YES"
echo "1 passed, 0 failed"
