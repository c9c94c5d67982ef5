#!/usr/bin/env bash
# The MIDI deck as a user meets it, in the real program under a virtual X
# server with SDL's disk output: the note symbol's menu, Open, a one-note file
# chosen in the dialog, PLAY; the output holds that note's pitch; the volume
# buttons make it softer and louder.
#   midi_e2e.sh <path to jov300> <path to jov300-e2e-sound> [screenshot folder]
set -euo pipefail
program="$(realpath "$1")"
sound="$(realpath "$2")"
shots="${3:-}"
work="$(mktemp -d)"
xvfb_pid=""
rack_pid=""
cleanup() {
  [ -n "$rack_pid" ] && kill "$rack_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/music"
chmod 700 "$XDG_RUNTIME_DIR"

# One flute note, A4 (440 Hz), held for 20 s: program 73 (0x49), key 69
# (0x45), a delta of 19200 ticks (0x81 0x96 0x00) at 480 ticks a quarter.
song="$work/music/ONE NOTE.MID"
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0' >"$song"
printf 'MTrk\x00\x00\x00\x11\x00\xc0\x49\x00\x90\x45\x64\x81\x96\x00\x80\x45\x00\x00\xff\x2f\x00' >>"$song"

# Started in the music folder, the Open dialog shows it first: the filter
# lists the upper-case name.
(cd "$work/music" && exec "$program") >"$work/rack.log" 2>&1 &
rack_pid=$!
window=""
for _ in $(seq 300); do
  window="$(xdotool search --onlyvisible --name '^JOV300 Sound Utility$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled JOV300 Sound Utility"
eval "$(xdotool getwindowgeometry --shell "$window")"
# Client coordinates of the MIDI panel (its top at 110), inside the one-pixel border.
at() { echo $((X + 1 + $1)) $((Y + 1 + 110 + $2)); }
click() { xdotool mousemove $(at "$1" "$2") click 1; }
frames() { echo $(($(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0) / 8)); }
measure() { "$sound" pitch "$SDL_DISKAUDIOFILE" "$1" "$2"; }
seconds() { awk -v f="$1" -v d="$2" 'BEGIN { printf "%.3f", f / 44100 + d }'; }
field() { echo "$1" | awk -v k="$2" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }'; }

# The note symbol opens the deck's menu; O is "&Open...".
click 330 26
sleep 1
shot menu
xdotool key o
dialog=""
for _ in $(seq 100); do
  dialog="$(xdotool search --onlyvisible --name 'Open' 2>/dev/null | grep -v "^$window\$" | head -n1 || true)"
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "no Open dialog after the menu's Open"
sleep 0.5
shot dialog
xdotool type --delay 20 "$song"
xdotool key Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name 'Open' 2>/dev/null | grep -qv "^$window\$" || break
  sleep 0.1
done
sleep 0.5
shot opened

# PLAY, then let the note settle after its attack.
start="$(frames)"
click 417 26
sleep 2.5
shot playing
played="$(measure "$(seconds "$start" 0.8)" "$(seconds "$start" 2.0)")"
echo "playing: $played"
pitch="$(field "$played" pitch)"
loud="$(field "$played" rms)"
awk -v p="$pitch" 'BEGIN { exit !(p > 432 && p < 448) }' || fail "the output's pitch is $pitch Hz, not 440"

# Hold volume down for a second (about five steps), then up again.
xdotool mousemove $(at 520 26) mousedown 1
sleep 1.2
xdotool mouseup 1
sleep 0.5
mark="$(frames)"
sleep 1
softer="$(field "$(measure "$(seconds "$mark" 0)" "$(seconds "$mark" 0.8)")" rms)"
echo "softer: $softer (was $loud)"
awk -v s="$softer" -v l="$loud" 'BEGIN { exit !(s < 0.8 * l) }' || fail "volume down left the sound at $softer (was $loud)"
xdotool mousemove $(at 546 26) mousedown 1
sleep 1.6
xdotool mouseup 1
sleep 0.5
mark="$(frames)"
sleep 1
louder="$(field "$(measure "$(seconds "$mark" 0)" "$(seconds "$mark" 0.8)")" rms)"
echo "louder: $louder"
awk -v s="$softer" -v l="$louder" 'BEGIN { exit !(l > 1.2 * s) }' || fail "volume up left the sound at $louder (was $softer)"

# The display area shows the file's information.
click 190 26
sleep 0.5
shot information

xdotool key alt+F4
for _ in $(seq 200); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$rack_pid" 2>/dev/null; then fail "Alt+F4 did not close the program"; fi
wait "$rack_pid" || fail "the program ended with an error"
rack_pid=""
echo "1 passed, 0 failed"
