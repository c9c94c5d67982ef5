#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The CD player as a user has it: the real program in a real X window, a disc
# image of three tones as its drive, SDL's disk output as its sound card.
# PLAY gives track 1's tone and the LED counts; NEXT gives track 2's tone;
# RANDOM plays every track once and REPEAT (all) holds that order; EJECT
# empties the display and a second EJECT finds the disc again.
#   cd_e2e.sh <path to jov300> <path to jov300-e2e-sound> <resources/bitmaps>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
sound="$2"
bitmaps="$3"
start_x
use_disk_audio
mkdir -p "$work/disc"
"$sound" disc "$work/disc"
write_settings '[Devices]\nCDAudio=%s\n' "$work/disc/tones.cue"

learn_led_digits "$bitmaps"

start_rack
panel_top=$cd_top  # clicks and pictures of the CD panel
play() { click 523 116; }
eject() { click 367 116; }
next() { click 395 83; }
random() { click 219 116; }
repeat() { click 271 116; }
wait_for_led() {
  local want="$1" got=""
  for _ in $(seq 30); do
    shot "$2"
    got="$(led)"
    [ "$got" = "$want" ] && return 0
    sleep 0.2
  done
  fail "the LED shows '$got', not '$want' ($2)"
}

wait_for_led "01 00:00" start
[ "$(differs 106 18 "$bitmaps/139.png")" = 0 ] || fail "the play-state indicator is not blank at the start"

play
sleep 1.3
shot playing
[ "$(tone_now)" = 1 ] || fail "PLAY does not give track 1's tone (heard $(tone_now))"
case "$(led)" in "01 00:01" | "01 00:02") ;; *) fail "the LED shows '$(led)' a second into track 1" ;; esac
[ "$(differs 106 18 "$bitmaps/128.png")" = 0 ] || fail "the play-state indicator does not show play"

next
sleep 0.8
shot next
[ "$(tone_now)" = 2 ] || fail "NEXT does not give track 2's tone (heard $(tone_now))"
case "$(led)" in "02 00:00" | "02 00:01") ;; *) fail "the LED shows '$(led)' after NEXT" ;; esac

random
sleep 0.3
from="$("$sound" frames "$SDL_DISKAUDIOFILE")"
repeat
repeat
sleep 0.5
shot random
[ "$(differs 148 20 "$bitmaps/126.png")" = 0 ] || fail "the play-mode indicator does not show RANDOM"
[ "$(differs 208 19 "$bitmaps/127.png")" = 0 ] || fail "the repeat indicator does not show repeat all"
sleep 13
heard="$("$sound" tracks "$SDL_DISKAUDIOFILE" "$from")"
read -r -a order <<<"$heard"
[ "${#order[@]}" -ge 4 ] || fail "random play gave only '$heard'"
[ "$(printf '%s\n' "${order[@]:0:3}" | sort | tr '\n' ' ')" = "1 2 3 " ] ||
  fail "random play did not play every track once: '$heard'"
[ "${order[3]}" = "${order[0]}" ] || fail "repeat all did not start the same order again: '$heard'"

eject
sleep 0.6
shot ejected
[ "$(tone_now)" = 0 ] || fail "sound goes on after EJECT"
[ "$(led)" = "-- --:--" ] || fail "the LED shows '$(led)' with the tray open"
[ "$(differs 106 18 "$bitmaps/139.png")" = 0 ] || fail "the play-state indicator is not blank with the tray open"
[ "$(differs 148 20 "$bitmaps/140.png")" = 0 ] || fail "the play-mode indicator is not blank with the tray open"
# The grid's cells are black again, as the panel prints them.
convert "$bitmaps/ZIRCDPLYBMP.png" -crop 55x55+250+16 +repage "$work/grid.png"
[ "$(differs 250 16 "$work/grid.png")" = 0 ] || fail "the track grid is not empty with the tray open"

eject
wait_for_led "01 00:00" found-again
[ "$(differs 148 20 "$bitmaps/140.png")" = 0 ] || fail "the disc found again is not in normal play"

stop_rack
echo "1 passed, 0 failed"
