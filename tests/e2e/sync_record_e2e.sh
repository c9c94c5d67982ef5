#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SYNC.REC as a user does it, in the real program under a virtual X server,
# with SDL's disk driver: a disc image of three tones is the CD drive, a
# one-note MIDI file is on the MIDI deck, and a 660 Hz tone is the line input
# (SDL_DISKAUDIOFILEIN), which neither take may hold.
# First take: REC.INPUT, Line-In unchecked and Audio CD checked, OK; TAPE II
# New; SYNC.REC: the record key lights, the CD player plays track 1 and its
# LED counts; the record key again, Save: the file holds the disc's 441 Hz
# tone from its start at the disc's own level.
# Second take: REC.INPUT shows the Audio CD kept; MIDI checked instead; the
# CD played by hand; New, SYNC.REC: the file holds the note where the MIDI
# file plays it and silence after, and nothing of the CD or the line.
#   sync_record_e2e.sh <jov300> <jov300-e2e-sound> <resources/bitmaps>
# With JOV_E2E_SHOTS=<folder> the screenshots are kept there.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
sound="$2"
bitmaps="$3"
start_x
use_disk_audio "$work/in.raw"
mkdir -p "$work/disc" "$work/music"
"$sound" raw "$work/in.raw" 660 300
# Three tracks of four seconds: 441, 882 and 1323 Hz, the left channel at
# 12000 of 32768 (0.366), the right at half that.
"$sound" disc "$work/disc"
write_settings '[Devices]\nCDAudio=%s\n' "$work/disc/tones.cue"
# One flute note, C5 (523.25 Hz), for 2 s, then 1 s of rest: program 73
# (0x49), key 72 (0x48), 1920 ticks (0x8f 0x00) at 480 ticks a quarter, and
# the end of the track 960 ticks (0x87 0x40) later.
song="$work/music/NOTE.MID"
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0' >"$song"
printf 'MTrk\x00\x00\x00\x11\x00\xc0\x49\x00\x90\x48\x64\x8f\x00\x80\x48\x00\x87\x40\xff\x2f\x00' >>"$song"

start_rack
# Panel tops in the client area, all panels shown.
midi_top=110
wave_top=160

# click_in <panel top> <x> <y>
click_in() {
  local panel_top=$1
  click "$2" "$3"
}
frames() { "$sound" frames "$SDL_DISKAUDIOFILE"; }
# differs_in <panel top> <x> <y> <bitmap>
differs_in() {
  local panel_top=$1
  differs "$2" "$3" "$4"
}
record_lit() { [ "$(differs_in "$wave_top" 463 119 "$bitmaps/260.png")" = 0 ]; }
record_unlit() { [ "$(differs_in "$wave_top" 463 119 "$bitmaps/171.png")" = 0 ]; }
cd_playing() { [ "$(differs_in "$cd_top" 106 18 "$bitmaps/128.png")" = 0 ]; }
# The share of red pixels in TAPE II's lamp (9 x 5 at 408, 117) in the last shot.
lamp_red() {
  local panel_top=$wave_top
  convert "$last_shot" -crop "$(client_box 9x5 408 117)" +repage \
    -fx 'r>0.5 && g<0.3 && b<0.3' -format '%[fx:mean]' info:
}
learn_led_digits "$bitmaps"

# REC.INPUT's dialog (256: Line-In, MIDI, Audio CD, MIC as check boxes, one
# under the other 13 dialog units apart), found from its place and size; its
# template is 94 x 102 dialog units.
open_record_input() {
  click_in "$wave_top" 472 52
  find_dialog "Select Record Input" 94 102
}
# The screen point of box n, a little right of its left edge.
box_x() { echo $((dx + 27 * dw / du_w + 6)); }
box_y() { echo $((dy + (28 + 13 * $1) * dh / du_h)); }
click_box() { xdotool mousemove "$(box_x)" "$(box_y "$1")" click 1; }
# The four boxes in the last shot as 1 (checked: the mark darkens its middle) or 0.
boxes() {
  local i mean out=""
  for i in 0 1 2 3; do
    mean="$(convert "$last_shot" -crop "7x7+$(($(box_x) - 3))+$(($(box_y "$i") - 3))" +repage \
      -colorspace gray -format '%[fx:mean]' info:)"
    if above 0.9 "$mean"; then out="${out}1"; else out="${out}0"; fi
  done
  echo "$out"
}
boxes_are() { [ "$(boxes)" = "$1" ]; }
# wait_for_boxes <wanted> <shot name>: the boxes show what is wanted, once the dialog has drawn them.
wait_for_boxes() { shot_until "$2" 25 boxes_are "$1"; }
# choose_sources <shown at the start> <wanted> <boxes to click...>
choose_sources() {
  local shown="$1" wanted="$2" i
  shift 2
  open_record_input
  wait_for_boxes "$shown" "rec-input-$wanted" ||
    fail "REC.INPUT opens with the boxes $(boxes), not $shown (Line-In MIDI CD MIC)"
  for i in "$@"; do click_box "$i"; done
  wait_for_boxes "$wanted" "rec-input-$wanted-chosen" || fail "the boxes show $(boxes) after the clicks, not $wanted"
  xdotool mousemove $(du_at 27 89) click 1  # OK
  wait_window_gone "Select Record Input"
}

# TAPE II's menu from its OPEN mark, then the item of the key.
tape2_menu() {
  click_in "$wave_top" 287 31
  sleep 0.8
  xdotool key "$1"
}
record_key() { click_in "$wave_top" 476 132; }
new_take() {
  tape2_menu n
  wait_for_window Attribute
  sleep 0.5
  xdotool key Return  # OK: nothing stored yet, so 44.1 kHz, 16 bits, stereo
  wait_window_gone Attribute
  sleep 0.5
}
# SYNC.REC; take_runs then waits until the engine has rendered 3.6 s since.
mark=0
sync_record() {
  mark="$(frames)"
  click_in "$wave_top" 511 26
}
take_runs() {
  for _ in $(seq 400); do
    [ $(($(frames) - mark)) -ge $((36 * 4410)) ] && return 0
    sleep 0.1
  done
  fail "the sound output stalled during the take"
}
save_take() {
  record_key
  shot_until stopped 25 record_unlit || fail "the record key stays lit after the take ended"
  tape2_menu s
  wait_for_window "Save As"
  sleep 0.8
  xdotool key ctrl+a
  xdotool type --delay 15 "$1"
  xdotool key Return
  for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.1; done
  [ -s "$1" ] || fail "Save wrote no $(basename "$1")"
  wait_window_gone "Save As"
  read -r seconds rate channels bits _ < <("$sound" take "$1" 441)
  echo "$(basename "$1"): $seconds s, $rate Hz, $channels channels, $bits bits"
  [ "$rate" = 44100 ] && [ "$channels" = 2 ] && [ "$bits" = 16 ] || fail "$(basename "$1") is not 44.1 kHz 16-bit stereo"
  above "$seconds" 3.2 || fail "$(basename "$1") lasts $seconds s, not the 3.6 s the take ran"
}

# The disc is found; the song goes on the MIDI deck from its menu's Open.
led_shows() { [ "$(led)" = "$1" ]; }
shot_until start 50 led_shows "01 00:00" || fail "the CD LED shows '$(led)', not the disc's first track"
click_in "$midi_top" 330 26
sleep 1
xdotool key o
wait_for_window Open
sleep 0.5
xdotool type --delay 15 "$song"
xdotool key Return
wait_window_gone Open
sleep 0.5

# --- the CD recorded ----------------------------------------------------------
choose_sources 1000 0010 0 2  # Line-In off, Audio CD on
new_take
sync_record
# The record key lights, and the CD player plays track 1 and counts.
track1_recorded() {
  record_lit && cd_playing || return 1
  case "$(led)" in "01 00:0"[1-3]) return 0 ;; esac
  return 1
}
shot_until cd-recording 50 track1_recorded || fail "after SYNC.REC the record key is $(record_lit && echo lit || echo dark), the CD \
$(cd_playing && echo plays || echo does not play) and its LED shows '$(led)', not track 1 counting"
above 0.1 "$(lamp_red)" || fail "the TAPE II lamp still blinks red while SYNC.REC records"
take_runs
save_take "$work/cd-take.wav"
# After the first tenths (the drive's first read), every tenth of the take holds
# track 1 at the disc's levels, and nothing of the line or the MIDI deck.
read -r _ _ left_low left_high right_low right_high < <("$sound" span "$work/cd-take.wav" 0.3 3.2 441)
echo "cd-take.wav, 441 Hz from 0.3 s: left $left_low..$left_high, right $right_low..$right_high"
above "$left_low" 0.356 && above 0.376 "$left_high" || fail "the disc's left channel is recorded at $left_low..$left_high, not 0.366"
above "$right_low" 0.173 && above 0.193 "$right_high" || fail "the disc's right channel is recorded at $right_low..$right_high, not 0.183"
# The first tenths hold the disc's start, a step whose spread reaches every
# tone's measure a little; the line's tone (0.5) or the MIDI note would stand
# far above the limit there too.
for span in "0 0.3 0.03" "0.3 3.2 0.003"; do
  read -r from to limit <<<"$span"
  read -r _ _ _ line_left _ line_right _ midi_left _ midi_right < <("$sound" span "$work/cd-take.wav" "$from" "$to" 660 523.25)
  echo "cd-take.wav, $from..$to s: 660 Hz (the line) up to $line_left / $line_right, 523 Hz (the MIDI note) up to $midi_left / $midi_right"
  above "$limit" "$line_left" && above "$limit" "$line_right" || fail "the CD take holds the line input's tone"
  above "$limit" "$midi_left" && above "$limit" "$midi_right" || fail "the CD take holds the MIDI note: SYNC.REC started the MIDI deck"
done

# --- the MIDI deck recorded, the CD playing beside it -------------------------
choose_sources 0010 0100 2 1  # Audio CD off, MIDI on
new_take
# The CD plays from its first track, started by hand; SYNC.REC must leave it out.
click_in "$cd_top" 419 116  # STOP
sleep 0.5
click_in "$cd_top" 523 116  # PLAY
shot_until cd-by-hand 50 cd_playing || fail "PLAY did not start the CD"
sync_record
shot_until midi-recording 50 record_lit || fail "the record key is not lit after SYNC.REC"
take_runs
heard="$("$sound" sequence "$SDL_DISKAUDIOFILE" $((mark * 8)) 441 882)"
[ -n "$heard" ] || fail "the CD was not heard during the MIDI take"
save_take "$work/midi-take.wav"
read -r loud_low _ note_left _ note_right _ < <("$sound" span "$work/midi-take.wav" 0.2 1.8 523.25)
read -r _ _ _ cd_high _ _ _ line_high _ _ < <("$sound" span "$work/midi-take.wav" 0.2 1.8 441 660)
echo "midi-take.wav, 0.2..1.8 s: loudness from $loud_low, the note from $note_left / $note_right, 441 Hz up to $cd_high, 660 Hz up to $line_high"
above "$note_left" 0.01 && above "$note_right" 0.01 || fail "the MIDI take does not hold the note while the file plays it"
above "$note_left" "$(awk -v a="$cd_high" -v b="$line_high" 'BEGIN { print 4 * (a > b ? a : b) }')" ||
  fail "the note is not the strongest tone of the MIDI take"
read -r _ after_high _ < <("$sound" span "$work/midi-take.wav" 2.8 3.2 523.25)
echo "midi-take.wav, 2.8..3.2 s (the file's rest): loudness up to $after_high"
above 0.002 "$after_high" || fail "the MIDI take is not silent after the note ($after_high)"
read -r _ _ _ cd1_left _ cd1_right _ cd2_left _ cd2_right _ line_left _ line_right < <("$sound" span "$work/midi-take.wav" 0 3.2 441 882 660)
for level in "$cd1_left" "$cd1_right" "$cd2_left" "$cd2_right"; do
  above 0.003 "$level" || fail "the MIDI take holds the CD, which was not chosen ($level)"
done
above 0.003 "$line_left" && above 0.003 "$line_right" || fail "the MIDI take holds the line input's tone"

# Both takes saved, the close asks nothing.
stop_rack "the program asked on close after the takes were saved"

echo "1 passed, 0 failed"
