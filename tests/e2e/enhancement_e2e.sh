#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sound enhancement as a user meets it: with Have3DSound=YES the mixer
# panel carries the enhancement button, drawn with its face. A stereo file
# named on the command line plays on TAPE I at once; PLAY plays it again
# through SDL's disk output, untouched. The button opens the 3D form, whose check box turns 3D
# on and stores it; PLAY again in the same run, and the sound is wider (its
# side/mid ratio rises). Started again, the program plays it wide from the
# stored mode; the box unticked, the next play is untouched again.
#   enhancement_e2e.sh <jov300> <jov300-e2e-sound> <face bitmap 264.png>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
sound="$2"
face="$3"
start_x
export SDL_AUDIODRIVER=disk  # each start names its output file
write_settings '[OEM Option]\r\nHave3DSound=YES\r\n'

seconds=2
"$sound" noise "$work/stereo.wav" "$seconds" || fail "cannot write the stereo file"

# Starts the program with the stereo file, its sound into $1, and waits until
# TAPE I shows the file's reels.
start() {
  export SDL_DISKAUDIOFILE="$1"
  start_rack "$work/stereo.wav"
  # TAPE I's window: client (132, 218), 126 x 43.
  for _ in $(seq 50); do
    shot tape1
    lit="$(convert "$last_shot" -crop "$(client_box 126x43 132 218)" +repage \
      -fx 'r+g+b>0.1' -format '%[fx:mean]' info:)"
    above "$lit" 0.05 && break
    sleep 0.2
  done
  above "$lit" 0.05 || fail "the file named on the command line does not show on TAPE I"
  # The file named plays at once; what PLAY plays is measured after its end.
  for _ in $(seq 200); do
    [ "$(output_bytes)" -ge $(((seconds + 1) * 44100 * 8)) ] && return 0
    sleep 0.1
  done
  fail "the file named on the command line did not play through"
}
# PLAY/PAUSE on the wave panel, then the side/mid ratio of what it played:
# the file has ended (and the deck is back at its start) after 3 seconds of output.
play() {
  local from
  from="$(output_bytes)"
  click 536 $((160 + 132))
  for _ in $(seq 200); do
    [ "$(output_bytes)" -ge $((from + (seconds + 1) * 44100 * 8)) ] && break
    sleep 0.1
  done
  "$sound" width "$SDL_DISKAUDIOFILE" "$from" || fail "no sound from PLAY on TAPE I"
}
# The enhancement button, then the 3D form's check box turned over and OK.
use_form() {
  click 384 86
  wait_for_window '3D Sound Select'
  # The focus starts on OK; two tabs reach the check box, the space turns it
  # over, Enter is OK.
  xdotool key Tab Tab space Return
  wait_window_gone '3D Sound Select'
}
quit() {
  # A click on the footer strip gives the rack the keyboard again.
  click 290 465
  stop_rack
}
wider() { awk -v b="$1" -v a="$2" 'BEGIN { exit !(a - b > 5.0) }'; }
same() { awk -v b="$1" -v a="$2" 'BEGIN { d = a - b; exit !(d < 0.5 && d > -0.5) }'; }

start "$work/first.raw"
# The enhancement button: client (374, 76), 20 x 20.
convert "$last_shot" -crop "$(client_box 20x20 374 76)" +repage "$work/button.png"
compare -metric AE -alpha off "$work/button.png" "$face" null: 2>/dev/null ||
  fail "the enhancement button is not drawn with its face"
bypass="$(play)"
use_form
grep -q '^Turn3DSound=ON' "$settings" || fail "the form did not store Turn3DSound=ON"
grep -q '^QSoundMode=3' "$settings" || fail "the form did not store QSoundMode=3"
turned_on="$(play)"
wider "$bypass" "$turned_on" ||
  fail "side/mid ratio $bypass dB before the form and $turned_on dB after it turned 3D on: not wider"
quit

start "$work/second.raw"
restored="$(play)"
wider "$bypass" "$restored" ||
  fail "side/mid ratio $restored dB after a start with 3D stored on, $bypass dB in bypass: not wider"
use_form
grep -q '^Turn3DSound=OFF' "$settings" || fail "the form did not store Turn3DSound=OFF"
grep -q '^QSoundMode=0' "$settings" || fail "the form did not store QSoundMode=0"
turned_off="$(play)"
same "$bypass" "$turned_off" ||
  fail "side/mid ratio $turned_off dB after the form turned 3D off, $bypass dB in bypass: not back"
quit

echo "side/mid ratio: $bypass dB in bypass, $turned_on dB with 3D turned on, $restored dB after a start" \
  "with 3D stored, $turned_off dB with 3D turned off"
echo "1 passed, 0 failed"
