#!/usr/bin/env bash
# Recording on TAPE II as a user does it, in the real program under a virtual
# X server, with SDL's disk driver: a 440 Hz tone is the line input
# (SDL_DISKAUDIOFILEIN). TAPE II's menu, New, the Attribute dialog's
# 44.1 kHz 16-bit stereo, the lamp blinking red while the take waits, the
# record key, 3 seconds, the record key again, Save as take.wav: the file
# holds the tone for those 3 seconds. Then a take killed with SIGKILL after
# 10 seconds of recording: the next start recovers at least 9 seconds of it
# as a WAV in the data folder and says so.
#   record_e2e.sh <jov300> <jov300-e2e-sound>
# With JOV_E2E_SHOTS=<folder> the screenshots are kept there.
set -euo pipefail
program="$1"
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
  exit 1
}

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
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" SDL_DISKAUDIOFILEIN="$work/in.raw"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$sound" raw "$work/in.raw" 440 120

window=""
left=0
top=0
wave_top=160  # below the mixer and MIDI panels
start_rack() {
  "$program" >>"$work/rack.log" 2>&1 &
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
}
at() { echo "$((left + $1)) $((top + wave_top + $2))"; }
click() { xdotool mousemove $(at "$1" "$2") click 1; }
shot() { import -window root "$shots/$1.png"; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# The share of red pixels in TAPE II's lamp (9 x 5 at 408, 117) in a shot.
lamp_red() {
  convert "$shots/$1.png" -crop "9x5+$((left + 408))+$((top + wave_top + 117))" +repage \
    -fx 'r>0.5 && g<0.3 && b<0.3' -format '%[fx:mean]' info:
}
wait_for_window() {  # wait_for_window <title> : the window's id, once it shows
  local id=""
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window titled $1"
  echo "$id"
}
# TAPE II's menu from its OPEN mark, then the item of the key.
tape2_menu() {
  click 287 31
  sleep 0.8
  shot "menu-$1"
  xdotool key "$1"
}
record_key() { click 476 132; }
new_take() {
  tape2_menu n
  wait_for_window Attribute >/dev/null
  sleep 0.5
  shot attribute-dialog
  xdotool key Return  # OK: nothing stored yet, so 44.1 kHz, 16 bits, stereo
  sleep 0.8
}

# --- a take of 3 seconds, saved ----------------------------------------------
start_rack
new_take
# The lamp blinks: over 1.2 s of shots it is red in some and dark in others.
reds=0
darks=0
for n in 1 2 3 4 5 6 7 8; do
  shot "standby-$n"
  if above "$(lamp_red "standby-$n")" 0.2; then reds=$((reds + 1)); else darks=$((darks + 1)); fi
  sleep 0.15
done
[ "$reds" -gt 0 ] && [ "$darks" -gt 0 ] || fail "the TAPE II lamp does not blink while the take waits ($reds red, $darks dark)"

record_key
sleep 3
record_key
shot recorded
sleep 0.5
above 0.1 "$(lamp_red recorded)" || fail "the TAPE II lamp still shows red after the take started"
tape2_menu s
wait_for_window "Save As" >/dev/null
sleep 0.8
shot save-dialog
xdotool key ctrl+a
xdotool type --delay 15 "$work/take.wav"
xdotool key Return
for _ in $(seq 50); do [ -s "$work/take.wav" ] && break; sleep 0.1; done
[ -s "$work/take.wav" ] || fail "Save wrote no take.wav"
read -r seconds rate channels bits toned < <("$sound" take "$work/take.wav" 440)
echo "take.wav: $seconds s, $rate Hz, $channels channels, $bits bits, the tone in $toned s"
[ "$rate" = 44100 ] && [ "$channels" = 2 ] && [ "$bits" = 16 ] || fail "take.wav is not 44.1 kHz 16-bit stereo"
above "$seconds" 2.7 && above 3.5 "$seconds" || fail "take.wav lasts $seconds s, not about 3"
above "$toned" 2.6 || fail "take.wav holds the tone for $toned s only"
# Saved, the close asks nothing.
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$rack_pid" 2>/dev/null && fail "the program asked on close after the take was saved"
wait "$rack_pid" || fail "the program ended with an error"
rack_pid=""

# --- a take killed after 10 seconds, recovered at the next start --------------
start_rack
new_take
record_key
sleep 10
shot killed-while-recording
kill -KILL "$rack_pid"
wait "$rack_pid" 2>/dev/null || true
rack_pid=""
ls "$XDG_DATA_HOME/jov300"/unsaved-*.wav >/dev/null 2>&1 || fail "no recovery file was left by the killed take"
start_rack
recovered=""
for _ in $(seq 50); do
  recovered="$(ls "$XDG_DATA_HOME/jov300"/Recovered\ take\ *.wav 2>/dev/null | head -n1 || true)"
  [ -n "$recovered" ] && break
  sleep 0.1
done
[ -n "$recovered" ] || fail "the next start recovered no take"
sleep 0.8
shot recovered-message
xdotool key Return  # the message naming the file
read -r seconds rate channels bits toned < <("$sound" take "$recovered" 440)
echo "recovered: $seconds s, $rate Hz, $channels channels, $bits bits, the tone in $toned s"
[ "$rate" = 44100 ] && [ "$channels" = 2 ] && [ "$bits" = 16 ] || fail "the recovered take is not 44.1 kHz 16-bit stereo"
above "$toned" 9 || fail "the recovered take holds the tone for $toned s only"
ls "$XDG_DATA_HOME/jov300"/unsaved-*.wav >/dev/null 2>&1 && fail "the recovery file is still there after its recovery"
sleep 0.8
# The message shared the main window's title; now only the main window has it.
window="$(xdotool search --onlyvisible --name '^JOV300 Sound Utility$' 2>/dev/null | head -n1 || true)"
[ -n "$window" ] || fail "the main window is gone after the recovery message"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$rack_pid" 2>/dev/null && fail "the program did not close after the recovery"
wait "$rack_pid" || fail "the program ended with an error"
rack_pid=""

echo "1 passed, 0 failed"
