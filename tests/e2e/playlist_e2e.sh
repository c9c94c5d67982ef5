#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Playlists as a user makes them, in the real program under a virtual X server,
# heard through SDL's disk output: the TAPE I menu's Playlist... opens the
# editor; three WAVs of three tones are added one by one; Play tries one of
# them; Save As stores the list as "Party"; OK hands it to TAPE I; PLAY plays
# the three tones in order and then rests. The program is started again at
# twice the scale: "Party" is still there, chosen from the playlist box it
# fills the Selected list again, and the three tones play once more.
#   playlist_e2e.sh <jov300> <jov300-e2e-sound>
# With JOV_E2E_SHOTS=<folder> the screenshots are kept there.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$(realpath "$1")"
sound="$2"
list="$XDG_CONFIG_HOME/jov300/wavelist.ini"
show_on_fail wavelist.ini "$list"
start_x 1600x1200  # room for the rack at twice its size
use_disk_audio
mkdir -p "$work/music"

"$sound" tone "$work/music/a440.wav" 440 3
"$sound" tone "$work/music/b550.wav" 550 3
"$sound" tone "$work/music/c660.wav" 660 3

# The rack, started in the music folder (where the editor's file list opens)
# at the scale given; rack clicks are in client pixels, y from the wave panel.
rack_folder="$work/music"
panel_top=160

# The editor from the TAPE I menu; its clicks are in the template's dialog
# units, converted with the dialog's own size (312 x 174 units).
open_editor() {
  click 241 31
  sleep 0.8
  xdotool key p
  find_dialog Open 312 174
}
# The darkest pixel of the Selected list in the shot: text is near black.
selected_ink() {
  convert "$shots/$1.png" -crop "$((70 * dw / 312))x$((80 * dh / 174))+$((dx + 229 * dw / 312))+$((dy + 18 * dh / 174))" \
    +repage -colorspace gray -format '%[fx:minima]' info:
}
add_row() {  # add_row <n>: the file list's row n, then Add
  du_click 100 20
  for _ in $(seq "$1"); do xdotool key Down; done
  sleep 0.2
  du_click 200 20
}
play_list() {  # play_list <name>: PLAY, then the three tones in order, then rest
  local from heard_tones
  from="$(output_bytes)"
  click 536 132
  sleep 11
  heard_tones="$("$sound" sequence "$SDL_DISKAUDIOFILE" "$from" 440 550 660)"
  [ "$heard_tones" = "440 550 660" ] || fail "$1: heard \"$heard_tones\", not the three tones in order"
  for f in 440 550 660; do quiet "$1, after the list" "$f" "$(output_bytes)"; done
}

# ---- the list made, stored and played --------------------------------------
rack_scale=1
start_rack
open_editor
shot editor-opened
add_row 0
add_row 1
add_row 2
shot editor-three-added
above 0.3 "$(selected_ink editor-three-added)" || fail "Add put no file into the Selected list"

# Play tries a file on the deck while the editor is open.
du_click 100 20
xdotool key Down
from="$(output_bytes)"
du_click 200 92
sleep 1.5
heard "Play in the editor" 550 "$from"
quiet "Play in the editor" 440 "$from"
du_click 200 92  # pressed again it stops
sleep 0.3

du_click 246 162  # Save As
wait_for_window 'Playlist Name'
sleep 0.3
shot name-dialog
xdotool type --delay 20 Party
xdotool key Return
wait_window_gone 'Playlist Name'
sleep 0.3
shot editor-saved
du_click 51 162  # OK
wait_window_gone Open
grep -q '^\[Party\]$' "$list" || fail "OK stored no playlist Party"
[ "$(grep -c '=.*/music/[abc][0-9]*\.wav$' "$list")" = 6 ] || fail "Party and the current list do not hold the three files"
sleep 0.5
shot deck-loaded
play_list "PLAY after OK"
stop_rack

# ---- started again, at twice the scale: Party is still there ----------------
rack_scale=2
start_rack
open_editor
shot editor-2x-opened
du_click 200 74   # Clear all
shot editor-2x-cleared
above "$(selected_ink editor-2x-cleared)" 0.9 || fail "Clear all left files in the Selected list"
du_click 264 127  # the playlist box opens
sleep 0.5
du_click 264 127  # and Party, its only row, is chosen
sleep 0.5
shot editor-2x-party-chosen
above 0.3 "$(selected_ink editor-2x-party-chosen)" || fail "choosing Party showed no files"
du_click 51 162  # OK
wait_window_gone Open
play_list "Party after a restart"
stop_rack
echo "1 passed, 0 failed"
