#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The MIDI deck as a user meets it, in the real program under a virtual X
# server with SDL's disk output: the note symbol's menu, Open, a one-note file
# chosen in the dialog, PLAY; the output holds that note's pitch; the volume
# buttons make it softer and louder.
#   midi_e2e.sh <path to jov300> <path to jov300-e2e-sound>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$(realpath "$1")"
sound="$(realpath "$2")"
start_x
use_disk_audio
mkdir -p "$work/music"

# One flute note, A4 (440 Hz), held for 20 s: program 73 (0x49), key 69
# (0x45), a delta of 19200 ticks (0x81 0x96 0x00) at 480 ticks a quarter.
song="$work/music/ONE NOTE.MID"
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0' >"$song"
printf 'MTrk\x00\x00\x00\x11\x00\xc0\x49\x00\x90\x45\x64\x81\x96\x00\x80\x45\x00\x00\xff\x2f\x00' >>"$song"

# Started in the music folder, the Open dialog shows it first: the filter
# lists the upper-case name.
rack_folder="$work/music"
start_rack
panel_top=110  # the MIDI panel
frames() { "$sound" frames "$SDL_DISKAUDIOFILE"; }
measure() { "$sound" pitch "$SDL_DISKAUDIOFILE" "$1" "$2"; }
seconds() { awk -v f="$1" -v d="$2" 'BEGIN { printf "%.3f", f / 44100 + d }'; }
field() { echo "$1" | awk -v k="$2" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }'; }

# The note symbol opens the deck's menu; O is "&Open...".
click 330 26
sleep 1
shot menu
xdotool key o
wait_for_window Open
sleep 0.5
shot dialog
xdotool type --delay 20 "$song"
xdotool key Return
wait_window_gone Open
sleep 0.5
shot opened

# PLAY, then let the note settle after its attack.
start="$(frames)"
click 417 26
sleep 2.5
shot playing
played="$(measure "$(seconds "$start" 0.8)" "$(seconds "$start" 2.0)")"
echo "playing: $played"
pitch="$(field "$played" pitch)"
loud="$(field "$played" rms)"
awk -v p="$pitch" 'BEGIN { exit !(p > 432 && p < 448) }' || fail "the output's pitch is $pitch Hz, not 440"

# Hold volume down for a second (about five steps), then up again.
xdotool mousemove $(at 520 26) mousedown 1
sleep 1.2
xdotool mouseup 1
sleep 0.5
mark="$(frames)"
sleep 1
softer="$(field "$(measure "$(seconds "$mark" 0)" "$(seconds "$mark" 0.8)")" rms)"
echo "softer: $softer (was $loud)"
awk -v s="$softer" -v l="$loud" 'BEGIN { exit !(s < 0.8 * l) }' || fail "volume down left the sound at $softer (was $loud)"
xdotool mousemove $(at 546 26) mousedown 1
sleep 1.6
xdotool mouseup 1
sleep 0.5
mark="$(frames)"
sleep 1
louder="$(field "$(measure "$(seconds "$mark" 0)" "$(seconds "$mark" 0.8)")" rms)"
echo "louder: $louder"
awk -v s="$softer" -v l="$louder" 'BEGIN { exit !(l > 1.2 * s) }' || fail "volume up left the sound at $louder (was $softer)"

# The display area shows the file's information.
click 190 26
sleep 0.5
shot information

stop_rack
echo "1 passed, 0 failed"
