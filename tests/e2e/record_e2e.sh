#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Recording on TAPE II as a user does it, in the real program under a virtual
# X server, with SDL's disk driver: a 440 Hz tone is the line input
# (SDL_DISKAUDIOFILEIN). TAPE II's menu, New, the Attribute dialog's
# 44.1 kHz 16-bit stereo, the lamp blinking red while the take waits, the
# record key, 3 seconds, the record key again, Save as take.wav: the file
# holds the tone for those 3 seconds. Then a take killed with SIGKILL after
# 10 seconds of recording: the next start recovers at least 9 seconds of it
# as a WAV in the data folder and says so. Then the message New gives over the
# Attribute dialog when TAPE I's format differs answers Return at once.
#   record_e2e.sh <jov300> <jov300-e2e-sound>
# With JOV_E2E_SHOTS=<folder> the screenshots are kept there.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
sound="$2"
start_x
use_disk_audio "$work/in.raw"
"$sound" raw "$work/in.raw" 440 120
panel_top=160  # the wave panel, below the mixer and MIDI panels

# The share of red pixels in TAPE II's lamp (9 x 5 at 408, 117) in a shot.
lamp_red() {
  convert "$shots/$1.png" -crop "$(client_box 9x5 408 117)" +repage \
    -fx 'r>0.5 && g<0.3 && b<0.3' -format '%[fx:mean]' info:
}
# TAPE II's menu from its OPEN mark, then the item of the key.
tape2_menu() {
  click 287 31
  sleep 0.8
  shot "menu-$1"
  xdotool key "$1"
}
record_key() { click 476 132; }
new_take() {
  tape2_menu n
  wait_for_window Attribute
  sleep 0.5
  shot attribute-dialog
  xdotool key Return  # OK: nothing stored yet, so 44.1 kHz, 16 bits, stereo
  sleep 0.8
}

# --- a take of 3 seconds, saved ----------------------------------------------
start_rack
new_take
# The lamp blinks: over 1.2 s of shots it is red in some and dark in others.
reds=0
darks=0
for n in 1 2 3 4 5 6 7 8; do
  shot "standby-$n"
  if above "$(lamp_red "standby-$n")" 0.2; then reds=$((reds + 1)); else darks=$((darks + 1)); fi
  sleep 0.15
done
[ "$reds" -gt 0 ] && [ "$darks" -gt 0 ] || fail "the TAPE II lamp does not blink while the take waits ($reds red, $darks dark)"

record_key
sleep 3
record_key
shot recorded
sleep 0.5
above 0.1 "$(lamp_red recorded)" || fail "the TAPE II lamp still shows red after the take started"
tape2_menu s
wait_for_window "Save As"
sleep 0.8
shot save-dialog
xdotool key ctrl+a
xdotool type --delay 15 "$work/take.wav"
xdotool key Return
for _ in $(seq 50); do [ -s "$work/take.wav" ] && break; sleep 0.1; done
[ -s "$work/take.wav" ] || fail "Save wrote no take.wav"
read -r seconds rate channels bits toned < <("$sound" take "$work/take.wav" 440)
echo "take.wav: $seconds s, $rate Hz, $channels channels, $bits bits, the tone in $toned s"
[ "$rate" = 44100 ] && [ "$channels" = 2 ] && [ "$bits" = 16 ] || fail "take.wav is not 44.1 kHz 16-bit stereo"
above "$seconds" 2.7 && above 3.5 "$seconds" || fail "take.wav lasts $seconds s, not about 3"
above "$toned" 2.6 || fail "take.wav holds the tone for $toned s only"
# Saved, the close asks nothing.
stop_rack "the program asked on close after the take was saved"

# --- a take killed after 10 seconds, recovered at the next start --------------
start_rack
new_take
record_key
sleep 10
shot killed-while-recording
kill -KILL "$rack_pid"
wait "$rack_pid" 2>/dev/null || true
rack_pid=""
ls "$XDG_DATA_HOME/jov300"/unsaved-*.wav >/dev/null 2>&1 || fail "no recovery file was left by the killed take"
start_rack
recovered=""
for _ in $(seq 50); do
  recovered="$(ls "$XDG_DATA_HOME/jov300"/Recovered\ take\ *.wav 2>/dev/null | head -n1 || true)"
  [ -n "$recovered" ] && break
  sleep 0.1
done
[ -n "$recovered" ] || fail "the next start recovered no take"
sleep 0.8
shot recovered-message
xdotool key Return  # the message naming the file
read -r seconds rate channels bits toned < <("$sound" take "$recovered" 440)
echo "recovered: $seconds s, $rate Hz, $channels channels, $bits bits, the tone in $toned s"
[ "$rate" = 44100 ] && [ "$channels" = 2 ] && [ "$bits" = 16 ] || fail "the recovered take is not 44.1 kHz 16-bit stereo"
above "$toned" 9 || fail "the recovered take holds the tone for $toned s only"
ls "$XDG_DATA_HOME/jov300"/unsaved-*.wav >/dev/null 2>&1 && fail "the recovery file is still there after its recovery"
sleep 0.8
# The message shared the main window's title; now only the main window has it.
window="$(xdotool search --onlyvisible --name '^JOV300 Sound Utility$' 2>/dev/null | head -n1 || true)"
[ -n "$window" ] || fail "the main window is gone after the recovery message"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
stop_rack "the program did not close after the recovery"

# --- a message over the Attribute dialog takes the keyboard -------------------
# TAPE I holds a 22.05 kHz mono file and the stored choice is 44.1 kHz stereo,
# so OK in the Attribute dialog brings the message that the formats differ,
# over the dialog; Return, where the keyboard sends it, answers it at once.
"$sound" tone "$work/other.wav" 440 2 22050 1
start_rack "$work/other.wav"
sleep 0.8
tape2_menu n
wait_for_window Attribute
sleep 0.5
xdotool key Return  # OK
wait_for_window Error
sleep 0.5
shot message-over-attribute
xdotool key Return
wait_window_gone Error
wait_window_gone Attribute
stop_rack "the program did not close after the message over the Attribute dialog"

echo "1 passed, 0 failed"
