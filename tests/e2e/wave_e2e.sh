#!/usr/bin/env bash
# The wave decks as a user drives them, in the real program under a virtual X
# server, heard through SDL's disk output: the TAPE I menu, Open, a 440 Hz
# WAV chosen in the dialog, PLAY and the tone is heard; TAPE II selected,
# opened with a 660 Hz file at 48 kHz and played: its tone takes over and
# TAPE I stops; F12 stops, F11 plays the selected deck; Show Information
# writes the deck's text; a file dropped on TAPE II opens there; a FLAC file
# typed into the Open dialog plays on TAPE I.
#   wave_e2e.sh <jov300> <jov300-e2e-sound> <jov300-e2e-drag>
# With JOV_E2E_SHOTS=<folder> the screenshots are kept there.
set -euo pipefail
program="$1"
sound="$2"
dragger="$3"
work="$(mktemp -d)"
shots="${JOV_E2E_SHOTS:-$work/shots}"
mkdir -p "$shots"
xvfb_pid=""
rack_pid=""
drag_pid=""
cleanup() {
  [ -n "$drag_pid" ] && kill "$drag_pid" 2>/dev/null || true
  [ -n "$rack_pid" ] && kill "$rack_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/rack.log" ] && sed 's/^/  rack: /' "$work/rack.log" >&2
  exit 1
}

# JOV_E2E_DISPLAY=:N runs the X server on that display instead of a free one.
if [ -n "${JOV_E2E_DISPLAY:-}" ]; then
  Xvfb "$JOV_E2E_DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  echo "${JOV_E2E_DISPLAY#:}" >"$work/display"
  for _ in $(seq 100); do xdpyinfo -display "$JOV_E2E_DISPLAY" >/dev/null 2>&1 && break; sleep 0.1; done
else
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
fi
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/music"
chmod 700 "$XDG_RUNTIME_DIR"

a440="$work/music/a440 tone.wav"
e660="$work/music/e660 at 48k.wav"
d550="$work/music/dropped take.wav"
f330="$work/music/typed name.flac"
"$sound" tone "$a440" 440 30
"$sound" tone "$f330" 330 30
"$sound" tone "$e660" 660 30 48000
"$sound" tone "$d550" 550 30

"$program" >"$work/rack.log" 2>&1 &
rack_pid=$!
window=""
for _ in $(seq 300); do
  window="$(xdotool search --onlyvisible --name '^JOV300 Sound Utility$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled JOV300 Sound Utility"
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$((X + 1))  # the client area starts inside the one-pixel border
top=$((Y + 1))
wave_top=160     # below the mixer and MIDI panels

# Client coordinates, y from the wave panel's top.
at() { echo "$((left + $1)) $((top + wave_top + $2))"; }
click() { xdotool mousemove $(at "$1" "$2") click 1; }
shot() { import -window root "$shots/$1.png"; }
# The share of a deck window's pixels (x y of the window) that pass an fx test, in the last shot.
share() {
  convert "$shots/$1.png" -crop "126x43+$((left + $2))+$((top + wave_top + 58))" +repage \
    -fx "$3" -format '%[fx:mean]' info:
}
lit() { share "$1" "$2" 'r+g+b>0.1'; }
yellow() { share "$1" "$2" 'r>0.5 && g>0.5 && b<0.3'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
bytes() { stat -c %s "$work/out.raw" 2>/dev/null || echo 0; }
# The tone's amplitude over the last second heard.
level() { "$sound" level "$work/out.raw" "$1" "$2"; }
heard() {  # heard <name> <freq> <from byte> : the tone is there
  local l
  l="$(level "$2" "$3")"
  above "$l" 0.05 || fail "$1: the $2 Hz tone is not heard (level $l)"
}
quiet() {  # quiet <name> <freq> <from byte> : the tone is not there
  local l
  l="$(level "$2" "$3")"
  above 0.005 "$l" || fail "$1: the $2 Hz tone is still heard (level $l)"
}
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
from="$(bytes)"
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
from="$(bytes)"
sleep 1.6
shot tape2-playing
heard "TAPE II" 660 "$from"
quiet "TAPE II" 440 "$from"

# F12 stops, F11 plays the selected deck.
xdotool key F12
sleep 0.3
from="$(bytes)"
sleep 1.2
quiet "F12" 660 "$from"
quiet "F12" 440 "$from"
xdotool key F11
from="$(bytes)"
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
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^drag source$' >/dev/null 2>&1 && break
  sleep 0.1
done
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
drag_pid=""
sleep 0.8
shot tape2-dropped
xdotool mousemove $(at 300 -40)
xdotool key F11
from="$(bytes)"
sleep 1.6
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
from="$(bytes)"
sleep 1.6
shot tape1-flac-playing
heard "FLAC on TAPE I" 330 "$from"
quiet "FLAC on TAPE I" 550 "$from"

xdotool key alt+F4
for _ in $(seq 200); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$rack_pid" 2>/dev/null; then fail "Alt+F4 did not close the program"; fi
wait "$rack_pid" || fail "the program ended with an error"
rack_pid=""
echo "1 passed, 0 failed"
