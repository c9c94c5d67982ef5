#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The disc titles as a user has them: the real program in a real X window, a
# disc image of three tones as its drive, SDL's disk output as its sound card.
# EDIT opens the program list editor; the program 3, 1, 3 is built by double
# clicks, the disc and track 3 are named in the title editors, OK; PROGRAM
# plays the tracks in that order. After a restart the title shows while
# stopped and PROGRAM plays the stored program at once.
#   titles_e2e.sh <path to jov300> <path to jov300-e2e-sound>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
sound="$2"
start_x
use_disk_audio
mkdir -p "$work/disc"
"$sound" disc "$work/disc"
write_settings '[Devices]\nCDAudio=%s\n' "$work/disc/tones.cue"
titles="$XDG_CONFIG_HOME/jov300/jovrack.ini"
panel_top=$cd_top  # clicks and pictures of the CD panel

edit() { click 115 116; }
program_button() { click 167 116; }
# A double click on row n of the list whose top is at dialog units (x, y): rows are 13 pixels high.
double_click_row() {
  local px py
  read -r px py <<<"$(du_at "$1" "$2")"
  xdotool mousemove $((px + 12)) $((py + 2 + 13 * $3 + 6)) click --repeat 2 --delay 80 1
  sleep 0.3
}
# The tracks heard since frame $1, waiting until $2 seconds of sound came.
heard_since() {
  sleep "$2"
  "$sound" tracks "$SDL_DISKAUDIOFILE" "$1"
}

start_rack
sleep 0.5
shot start

edit
find_dialog "Edit Program List" 256 171
for row in 2 0 2; do double_click_row 11 32 "$row"; done
shot program-list

du_click 41 155  # Edit Title
find_dialog "Edit Title" 233 191
xdotool type --delay 20 "Late Night Sessions"
double_click_row 15 46 2
find_dialog "Edit Track Description" 241 75
xdotool type --delay 20 "Closing [Live]; take 2"
shot track-description
xdotool key Return
wait_window_gone "Edit Track Description"
find_dialog "Edit Title" 233 191
shot edit-title
xdotool key Return
wait_window_gone "Edit Title"
find_dialog "Edit Program List" 256 171
shot program-list-named
du_click 98 155  # OK
wait_window_gone "Edit Program List"

grep -q '^TITLE=Late Night Sessions' "$titles" || fail "jovrack.ini holds no title: $(cat "$titles")"
grep -q '^TRACK03=Closing \[Live\]; take 2' "$titles" || fail "jovrack.ini holds no description of track 3"
grep -q '^LIST= 3 3 1 3' "$titles" || fail "jovrack.ini holds no program list 3, 1, 3: $(cat "$titles")"

from="$("$sound" frames "$SDL_DISKAUDIOFILE")"
program_button
sleep 1
shot program-playing
order="$(heard_since "$from" 12)"
[ "$order" = "3 1 3 " ] || fail "PROGRAM played '$order', not '3 1 3'"
shot program-ended

xdotool windowfocus "$window"
stop_rack
start_rack
sleep 0.5
shot restarted
# The text line (client 97..297 by 77..91 of the CD panel) shows the title: yellow on black.
convert "$last_shot" -crop "$(client_box 200x14 97 77)" +repage "$work/line.png"
yellow="$(convert "$work/line.png" -fuzz 25% -fill white -opaque 'rgb(255,255,0)' -fill black +opaque white \
  -format '%[fx:round(mean*w*h)]' info:)"
[ "$yellow" -gt 50 ] || fail "the text line shows no title after the restart ($yellow yellow pixels)"
from="$("$sound" frames "$SDL_DISKAUDIOFILE")"
program_button
order="$(heard_since "$from" 13)"
[ "$order" = "3 1 3 " ] || fail "after the restart PROGRAM played '$order', not the stored '3 1 3'"
[ -z "$(xdotool search --onlyvisible --name '^Edit Program List$' 2>/dev/null || true)" ] ||
  fail "PROGRAM opened the editor: no program list was loaded"
xdotool windowfocus "$window"
stop_rack
echo "1 passed, 0 failed"
