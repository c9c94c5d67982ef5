#!/usr/bin/env bash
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
program="$(realpath "$1")"
sound="$2"
work="$(mktemp -d)"
shots="${JOV_E2E_SHOTS:-$work/shots}"
mkdir -p "$shots"
xvfb_pid=""
rack_pid=""
cleanup() {
  [ -n "$rack_pid" ] && kill "$rack_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/rack.log" ] && sed 's/^/  rack: /' "$work/rack.log" >&2
  [ -f "$work/config/jov300/wavelist.ini" ] && sed 's/^/  wavelist.ini: /' "$work/config/jov300/wavelist.ini" >&2
  exit 1
}

# Room for the rack at twice its size. JOV_E2E_DISPLAY=:N runs the X server
# on that display instead of a free one.
if [ -n "${JOV_E2E_DISPLAY:-}" ]; then
  Xvfb "$JOV_E2E_DISPLAY" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  echo "${JOV_E2E_DISPLAY#:}" >"$work/display"
  for _ in $(seq 100); do xdpyinfo -display "$JOV_E2E_DISPLAY" >/dev/null 2>&1 && break; sleep 0.1; done
else
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
fi
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/music"
chmod 700 "$XDG_RUNTIME_DIR"
list="$XDG_CONFIG_HOME/jov300/wavelist.ini"

"$sound" tone "$work/music/a440.wav" 440 3
"$sound" tone "$work/music/b550.wav" 550 3
"$sound" tone "$work/music/c660.wav" 660 3

shot() { import -window root "$shots/$1.png"; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
bytes() { stat -c %s "$work/out.raw" 2>/dev/null || echo 0; }
level() { "$sound" level "$work/out.raw" "$1" "$2"; }
heard() {  # heard <name> <freq> <from byte>
  local l
  l="$(level "$2" "$3")"
  above "$l" 0.05 || fail "$1: the $2 Hz tone is not heard (level $l)"
}
quiet() {  # quiet <name> <freq> <from byte>
  local l
  l="$(level "$2" "$3")"
  above 0.005 "$l" || fail "$1: the $2 Hz tone is still heard (level $l)"
}
find_window() {  # find_window <title>: its id, once it shows
  local id=""
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window titled $1"
  echo "$id"
}
gone() {  # gone <title>: the window has closed
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the window $1 stays open"
}

# The rack, started in the music folder (where the editor's file list opens)
# at the scale given; rack clicks are in client pixels, y from the wave panel.
scale=1
start_rack() {
  scale="$1"
  (cd "$work/music" && QT_SCALE_FACTOR="$scale" exec "$program") >"$work/rack.log" 2>&1 &
  rack_pid=$!
  local window
  window="$(find_window 'JOV300 Sound Utility')"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  left=$((X + scale))  # the client area starts inside the one-pixel border
  top=$((Y + scale))
}
rack_click() { xdotool mousemove $((left + $1 * scale)) $((top + (160 + $2) * scale)) click 1; }
stop_rack() {
  xdotool key alt+F4
  for _ in $(seq 200); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$rack_pid" 2>/dev/null; then fail "Alt+F4 did not close the program"; fi
  wait "$rack_pid" || fail "the program ended with an error"
  rack_pid=""
}

# The editor from the TAPE I menu; its clicks are in the template's dialog
# units, converted with the dialog's own size (312 x 174 units).
open_editor() {
  rack_click 241 31
  sleep 0.8
  xdotool key p
  local dialog
  dialog="$(find_window Open)"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  dx=$X dy=$Y dw=$WIDTH dh=$HEIGHT
}
du_click() {  # du_click <x> <y>: a click at that place of the template
  xdotool mousemove $((dx + $1 * dw / 312)) $((dy + $2 * dh / 174)) click 1
  sleep 0.3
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
  from="$(bytes)"
  rack_click 536 132
  sleep 11
  heard_tones="$("$sound" sequence "$work/out.raw" "$from" 440 550 660)"
  [ "$heard_tones" = "440 550 660" ] || fail "$1: heard \"$heard_tones\", not the three tones in order"
  for f in 440 550 660; do quiet "$1, after the list" "$f" "$(bytes)"; done
}

# ---- the list made, stored and played --------------------------------------
start_rack 1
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
from="$(bytes)"
du_click 200 92
sleep 1.5
heard "Play in the editor" 550 "$from"
quiet "Play in the editor" 440 "$from"
du_click 200 92  # pressed again it stops
sleep 0.3

du_click 246 162  # Save As
find_window 'Playlist Name' >/dev/null
sleep 0.3
shot name-dialog
xdotool type --delay 20 Party
xdotool key Return
gone 'Playlist Name'
sleep 0.3
shot editor-saved
du_click 51 162  # OK
gone Open
grep -q '^\[Party\]$' "$list" || fail "OK stored no playlist Party"
[ "$(grep -c '=.*/music/[abc][0-9]*\.wav$' "$list")" = 6 ] || fail "Party and the current list do not hold the three files"
sleep 0.5
shot deck-loaded
play_list "PLAY after OK"
stop_rack

# ---- started again, at twice the scale: Party is still there ----------------
start_rack 2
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
gone Open
play_list "Party after a restart"
stop_rack
echo "1 passed, 0 failed"
