#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The wave decks as a user drives them, in the real program under a virtual X
# server, heard through SDL's disk output: the TAPE I menu, Open, a 440 Hz
# WAV chosen in the dialog, PLAY and the tone is heard; TAPE II selected,
# opened with a 660 Hz file at 48 kHz and played: its tone takes over and
# TAPE I stops; F12 stops, F11 plays the selected deck; Show Information
# writes the deck's text; a file dropped on TAPE II plays there at once; a FLAC file
# typed into the Open dialog plays on TAPE I.
#   wave_e2e.sh <jov300> <jov300-e2e-sound> <jov300-e2e-drag>
# With JOV_E2E_SHOTS=<folder> the screenshots are kept there.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
sound="$2"
dragger="$3"
start_x
use_disk_audio
mkdir -p "$work/music"

a440="$work/music/a440 tone.wav"
e660="$work/music/e660 at 48k.wav"
d550="$work/music/dropped take.wav"
f330="$work/music/typed name.flac"
"$sound" tone "$a440" 440 30
"$sound" tone "$f330" 330 30
"$sound" tone "$e660" 660 30 48000
"$sound" tone "$d550" 550 30

start_rack
panel_top=160  # below the mixer and MIDI panels; client y from the wave panel's top

# The share of a deck window's pixels (x y of the window) that pass an fx test, in the last shot.
share() {
  convert "$shots/$1.png" -crop "$(client_box 126x43 "$2" 58)" +repage \
    -fx "$3" -format '%[fx:mean]' info:
}
lit() { share "$1" "$2" 'r+g+b>0.1'; }
yellow() { share "$1" "$2" 'r>0.5 && g>0.5 && b<0.3'; }
# Waits until a deck window shows something (reels or text).
wait_loaded() {
  for _ in $(seq 50); do
    shot "$1"
    above "$(lit "$1" "$2")" 0.05 && return 0
    sleep 0.2
  done
  fail "$1: the deck window stays black"
}
# Chooses a file in the Open dialog: the name field has the focus.
choose() {
  sleep 1.2
  shot "$1-dialog"
  xdotool type --delay 15 "$2"
  xdotool key Return
}
tape1_window=132
tape2_window=271

# TAPE I: the menu from its OPEN mark, Open, the 440 Hz file, PLAY.
click 241 31
sleep 0.8
shot tape1-menu
xdotool key o
choose tape1-open "$a440"
wait_loaded tape1-loaded "$tape1_window"
click 536 132
from="$(output_bytes)"
sleep 1.6
shot tape1-playing
heard "TAPE I" 440 "$from"
quiet "TAPE I" 660 "$from"

# TAPE II selected with the TAPE I / II key, opened, played: its tone takes over.
click 472 74
click 287 31
sleep 0.8
shot tape2-menu
xdotool key o
choose tape2-open "$e660"
wait_loaded tape2-loaded "$tape2_window"
click 536 132
from="$(output_bytes)"
sleep 1.6
shot tape2-playing
heard "TAPE II" 660 "$from"
quiet "TAPE II" 440 "$from"

# F12 stops, F11 plays the selected deck.
xdotool key F12
sleep 0.3
from="$(output_bytes)"
sleep 1.2
quiet "F12" 660 "$from"
quiet "F12" 440 "$from"
xdotool key F11
from="$(output_bytes)"
sleep 1.6
heard "F11" 660 "$from"
quiet "F11" 440 "$from"

# Show Information on TAPE II: the reels give way to its text.
click 287 31
sleep 0.8
xdotool key i
sleep 0.8
shot tape2-information
above "$(yellow tape2-information "$tape2_window")" 0.02 || fail "Show Information wrote no text on TAPE II"
above 0.001 "$(yellow tape2-information "$tape1_window")" || fail "TAPE I shows text it was not asked for"

# A file dragged from the file manager's stand-in and dropped on TAPE II.
"$dragger" "$d550" >"$work/drag.log" 2>&1 &
drag_pid=$!
wait_for_window 'drag source'
xdotool mousemove 40 40
sleep 0.3
xdotool mousedown 1
read -r tx ty < <(at 334 80)
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $((40 + (tx - 40) * step / 10)) $((40 + (ty - 40) * step / 10))
  sleep 0.1
done
sleep 0.3
xdotool mouseup 1
for _ in $(seq 100); do kill -0 "$drag_pid" 2>/dev/null || break; sleep 0.1; done
wait "$drag_pid" || fail "the drop on TAPE II was not taken"
# A dropped file plays at once, as a desktop player plays it.
from="$(output_bytes)"
sleep 1.6
shot tape2-dropped
xdotool mousemove $(at 300 -40)
heard "dropped on TAPE II" 550 "$from"
quiet "dropped on TAPE II" 660 "$from"

# The Open dialog lists wave files, yet takes any sound file typed into it.
click 104 124
click 241 31
sleep 0.8
xdotool key o
choose tape1-flac "$f330"
sleep 0.8
xdotool key F11
from="$(output_bytes)"
sleep 1.6
shot tape1-flac-playing
heard "FLAC on TAPE I" 330 "$from"
quiet "FLAC on TAPE I" 550 "$from"

stop_rack
echo "1 passed, 0 failed"
