#!/usr/bin/env bash
# The disc titles as a user has them: the real program in a real X window, a
# disc image of three tones as its drive, SDL's disk output as its sound card.
# EDIT opens the program list editor; the program 3, 1, 3 is built by double
# clicks, the disc and track 3 are named in the title editors, OK; PROGRAM
# plays the tracks in that order. After a restart the title shows while
# stopped and PROGRAM plays the stored program at once.
#   titles_e2e.sh <path to jov300> <path to jov300-e2e-sound>
# With TITLES_E2E_SHOTS set to a folder, the screenshots are kept there.
set -euo pipefail
program="$1"
sound="$2"
work="$(mktemp -d)"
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
mkdir -p "$XDG_CONFIG_HOME/jov300" "$XDG_RUNTIME_DIR" "$work/disc"
chmod 700 "$XDG_RUNTIME_DIR"
"$sound" disc "$work/disc"
printf '[Devices]\nCDAudio=%s\n' "$work/disc/tones.cue" >"$XDG_CONFIG_HOME/jov300/jov.ini"
titles="$XDG_CONFIG_HOME/jov300/jovrack.ini"

shot=0
screenshot() {
  shot=$((shot + 1))
  import -window root "$work/shot.png"
  if [ -n "${TITLES_E2E_SHOTS:-}" ]; then
    mkdir -p "$TITLES_E2E_SHOTS"
    cp "$work/shot.png" "$TITLES_E2E_SHOTS/$shot-$1.png"
  fi
}

window=""
start_rack() {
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
  left=$((X + 1))
  cd_top=$((Y + 1 + 320))  # all panels shown: the CD panel starts 320 pixels down the client area
  sleep 0.5
}
stop_rack() {
  xdotool windowfocus "$window"
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$rack_pid" 2>/dev/null; then fail "Alt+F4 did not close the program"; fi
  wait "$rack_pid" || fail "the program ended with an error"
  rack_pid=""
}
click() { xdotool mousemove $((left + $1)) $((cd_top + $2)) click 1; }
edit() { click 115 116; }
program_button() { click 167 116; }

# A dialog by its title, and its geometry: dialog units to pixels from its size in dialog units.
dialog=""
find_dialog() {
  dialog=""
  for _ in $(seq 50); do
    dialog="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "no dialog \"$1\""
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  dx=$X dy=$Y dw=$WIDTH dh=$HEIGHT du_w=$2 du_h=$3
  sleep 0.3
}
# Client point of the dialog at dialog units (x, y).
at() { echo "$((dx + $1 * dw / du_w)) $((dy + $2 * dh / du_h))"; }
click_du() { xdotool mousemove $(at "$1" "$2") click 1; sleep 0.2; }
# A double click on row n of the list whose top is at dialog units (x, y): rows are 13 pixels high.
double_click_row() {
  local px py
  read -r px py <<<"$(at "$1" "$2")"
  xdotool mousemove $((px + 12)) $((py + 2 + 13 * $3 + 6)) click --repeat 2 --delay 80 1
  sleep 0.3
}
gone() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)" ] && return 0
    sleep 0.1
  done
  fail "the dialog \"$1\" is still open"
}
# The tracks heard since frame $1, waiting until $2 seconds of sound came.
heard_since() {
  sleep "$2"
  "$sound" tracks "$work/out.raw" "$1"
}

start_rack
screenshot start

edit
find_dialog "Edit Program List" 256 171
for row in 2 0 2; do double_click_row 11 32 "$row"; done
screenshot program-list

click_du 41 155  # Edit Title
find_dialog "Edit Title" 233 191
xdotool type --delay 20 "Late Night Sessions"
double_click_row 15 46 2
find_dialog "Edit Track Description" 241 75
xdotool type --delay 20 "Closing [Live]; take 2"
screenshot track-description
xdotool key Return
gone "Edit Track Description"
find_dialog "Edit Title" 233 191
screenshot edit-title
xdotool key Return
gone "Edit Title"
find_dialog "Edit Program List" 256 171
screenshot program-list-named
click_du 98 155  # OK
gone "Edit Program List"

grep -q '^TITLE=Late Night Sessions' "$titles" || fail "jovrack.ini holds no title: $(cat "$titles")"
grep -q '^TRACK03=Closing \[Live\]; take 2' "$titles" || fail "jovrack.ini holds no description of track 3"
grep -q '^LIST= 3 3 1 3' "$titles" || fail "jovrack.ini holds no program list 3, 1, 3: $(cat "$titles")"

from="$("$sound" frames "$work/out.raw")"
program_button
sleep 1
screenshot program-playing
order="$(heard_since "$from" 12)"
[ "$order" = "3 1 3 " ] || fail "PROGRAM played '$order', not '3 1 3'"
screenshot program-ended

stop_rack
start_rack
screenshot restarted
# The text line (client 97..297 by 77..91 of the CD panel) shows the title: yellow on black.
convert "$work/shot.png" -crop "200x14+$((left + 97))+$((cd_top + 77))" +repage "$work/line.png"
yellow="$(convert "$work/line.png" -fuzz 25% -fill white -opaque 'rgb(255,255,0)' -fill black +opaque white \
  -format '%[fx:round(mean*w*h)]' info:)"
[ "$yellow" -gt 50 ] || fail "the text line shows no title after the restart ($yellow yellow pixels)"
from="$("$sound" frames "$work/out.raw")"
program_button
order="$(heard_since "$from" 13)"
[ "$order" = "3 1 3 " ] || fail "after the restart PROGRAM played '$order', not the stored '3 1 3'"
[ -z "$(xdotool search --onlyvisible --name '^Edit Program List$' 2>/dev/null || true)" ] ||
  fail "PROGRAM opened the editor: no program list was loaded"
stop_rack
echo "1 passed, 0 failed"
