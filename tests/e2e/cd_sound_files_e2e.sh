#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A cue sheet of sound files as the CD, in the real program under a virtual X
# server with SDL's disk output: a WAV of 441 Hz (4 s) and a 48 kHz FLAC of
# 882 Hz (3 s), one track each. The disc is found (LED 01 00:00, two entries
# in the grid); PLAY gives the WAV's tone, NEXT the FLAC's, converted to the
# disc's rate, and the grid marks the entry that plays; the disc title file
# holds a program list under the identity the files' lengths give
# (02-0007-0004-0003), so PROGRAM plays track 2 alone.
#   cd_sound_files_e2e.sh <jov300> <jov300-e2e-sound> <resources/bitmaps>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
sound="$2"
bitmaps="$3"
start_x
use_disk_audio
mkdir -p "$work/album"
"$sound" tone "$work/album/one.wav" 441 4
"$sound" tone "$work/album/two.flac" 882 3 48000
printf 'TITLE "Two Tones"\nFILE "one.wav" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\nFILE "two.flac" FLAC\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n' \
  >"$work/album/album.cue"
write_settings '[Devices]\nCDAudio=%s\n' "$work/album/album.cue"
# One entry: track 2.
printf '[02-0007-0004-0003]\nTRACKS=2\nLIST=1 2\n' >"$(dirname "$settings")/jovrack.ini"
learn_led_digits "$bitmaps"

start_rack
panel_top=$cd_top
play() { click 523 116; }
stop() { click 419 116; }
next() { click 395 83; }
program_key() { click 167 116; }
led_shows() { [ "$(led)" = "$1" ]; }
# The share of red (the current entry) and of yellow pixels in grid cell n (0 to 15) of the last shot.
cell_share() {
  local n=$1 colour=$2
  convert "$last_shot" -crop "$(client_box 13x13 $((250 + 14 * (n % 4))) $((16 + 14 * (n / 4))))" +repage \
    -fx "$colour" -format '%[fx:mean]' info:
}
red() { cell_share "$1" 'r>0.5 && g<0.3 && b<0.3'; }
yellow() { cell_share "$1" 'r>0.5 && g>0.5 && b<0.3'; }
marked() { above "$(red "$1")" 0.02 && above 0.001 "$(red "$2")" && above "$(yellow "$2")" 0.02; }
empty_cell() { above 0.001 "$(red "$1")" && above 0.001 "$(yellow "$1")"; }

shot_until start 50 led_shows "01 00:00" || fail "the LED shows '$(led)', not the disc's first track"
marked 0 1 || fail "the grid does not show entry 1 marked and entry 2 beside it"
empty_cell 2 || fail "the grid shows a third entry for a disc of two tracks"

play
counting() {
  [ "$(tone_now)" = 1 ] || return 1
  case "$(led)" in "01 00:01" | "01 00:02") return 0 ;; esac
  return 1
}
sleep 1.3
shot_until playing 25 counting || fail "PLAY gives track $(tone_now) and the LED '$(led)', not the WAV's tone counting"

next
playing_two() {
  [ "$(tone_now)" = 2 ] || return 1
  case "$(led)" in "02 00:0"[0-2]) return 0 ;; esac
  return 1
}
sleep 0.8
shot_until next 25 playing_two || fail "NEXT gives track $(tone_now) and the LED '$(led)', not the FLAC's tone"
marked 1 0 || fail "after NEXT the grid does not mark entry 2"

stop
sleep 0.5
program_key
sleep 1
program_plays() { [ "$(tone_now)" = 2 ]; }
shot_until program 25 program_plays || fail "PROGRAM plays track $(tone_now), not the stored list's track 2"
[ "$(differs 148 20 "$bitmaps/125.png")" = 0 ] || fail "the play-mode indicator does not show PROGRAM"
above "$(red 0)" 0.02 && empty_cell 1 ||
  fail "the grid does not show the program's one entry: the disc's identity did not come from the files' lengths"

stop_rack
echo "1 passed, 0 failed"
