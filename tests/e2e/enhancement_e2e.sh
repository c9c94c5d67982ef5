#!/usr/bin/env bash
# The sound enhancement as a user meets it: with Have3DSound=YES the mixer
# panel carries the enhancement button, drawn with its face. A stereo file
# named on the command line waits on TAPE I; PLAY plays it through SDL's disk
# output, untouched. The button opens the 3D form, whose check box turns 3D
# on and stores it; PLAY again in the same run, and the sound is wider (its
# side/mid ratio rises). Started again, the program plays it wide from the
# stored mode; the box unticked, the next play is untouched again.
#   enhancement_e2e.sh <jov300> <jov300-e2e-sound> <face bitmap 264.png>
# JOV_E2E_DISPLAY=:N runs the X server on that display instead of a free one.
set -euo pipefail
program="$1"
sound="$2"
face="$3"
work="$(mktemp -d)"
xvfb_pid=""
rack_pid=""
cleanup() {
  [ -n "$rack_pid" ] && kill "$rack_pid" 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true  # the display is free again when the test ends
  fi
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
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=disk
mkdir -p "$XDG_CONFIG_HOME/jov300" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
settings="$XDG_CONFIG_HOME/jov300/jov.ini"
printf '[OEM Option]\r\nHave3DSound=YES\r\n' >"$settings"

seconds=2
"$sound" noise "$work/stereo.wav" "$seconds" || fail "cannot write the stereo file"

# Starts the program with the stereo file, its sound into $1, and waits until
# TAPE I shows the file's reels.
start() {
  out="$1"
  SDL_DISKAUDIOFILE="$out" "$program" "$work/stereo.wav" >"$work/rack.log" 2>&1 &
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
  # TAPE I's window: client (132, 218), 126 x 43.
  for _ in $(seq 50); do
    import -window root "$work/rack.png"
    lit="$(convert "$work/rack.png" -crop "126x43+$((left + 132))+$((top + 218))" +repage \
      -fx 'r+g+b>0.1' -format '%[fx:mean]' info:)"
    awk -v l="$lit" 'BEGIN { exit !(l > 0.05) }' && return 0
    sleep 0.2
  done
  fail "the file named on the command line does not show on TAPE I"
}
bytes() { stat -c %s "$out" 2>/dev/null || echo 0; }
# PLAY/PAUSE on the wave panel, then the side/mid ratio of what it played:
# the file has ended (and the deck is back at its start) after 3 seconds of output.
play() {
  local from
  from="$(bytes)"
  xdotool mousemove $((left + 536)) $((top + 160 + 132)) click 1
  for _ in $(seq 200); do
    [ "$(bytes)" -ge $((from + (seconds + 1) * 44100 * 8)) ] && break
    sleep 0.1
  done
  "$sound" width "$out" "$from" || fail "no sound from PLAY on TAPE I"
}
# The enhancement button, then the 3D form's check box turned over and OK.
use_form() {
  xdotool mousemove $((left + 384)) $((top + 86)) click 1
  form=""
  for _ in $(seq 100); do
    form="$(xdotool search --onlyvisible --name '^3D Sound Select$' 2>/dev/null | head -n1 || true)"
    [ -n "$form" ] && break
    sleep 0.1
  done
  [ -n "$form" ] || fail "the enhancement button did not open the 3D form"
  # The focus starts on OK; two tabs reach the check box, the space turns it
  # over, Enter is OK.
  xdotool key Tab Tab space Return
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^3D Sound Select$' >/dev/null 2>&1 || break
    sleep 0.1
  done
}
quit() {
  # A click on the footer strip gives the rack the keyboard again.
  xdotool mousemove $((left + 290)) $((top + 465)) click 1 key alt+F4
  for _ in $(seq 200); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$rack_pid" 2>/dev/null; then fail "Alt+F4 did not close the program"; fi
  wait "$rack_pid" || fail "the program ended with an error"
  rack_pid=""
}
wider() { awk -v b="$1" -v a="$2" 'BEGIN { exit !(a - b > 5.0) }'; }
same() { awk -v b="$1" -v a="$2" 'BEGIN { d = a - b; exit !(d < 0.5 && d > -0.5) }'; }

start "$work/first.raw"
# The enhancement button: client (374, 76), 20 x 20.
convert "$work/rack.png" -crop "20x20+$((left + 374))+$((top + 76))" +repage "$work/button.png"
compare -metric AE -alpha off "$work/button.png" "$face" null: 2>/dev/null ||
  fail "the enhancement button is not drawn with its face"
bypass="$(play)"
use_form
grep -q '^Turn3DSound=ON' "$settings" || fail "the form did not store Turn3DSound=ON"
grep -q '^QSoundMode=3' "$settings" || fail "the form did not store QSoundMode=3"
turned_on="$(play)"
wider "$bypass" "$turned_on" ||
  fail "side/mid ratio $bypass dB before the form and $turned_on dB after it turned 3D on: not wider"
quit

start "$work/second.raw"
restored="$(play)"
wider "$bypass" "$restored" ||
  fail "side/mid ratio $restored dB after a start with 3D stored on, $bypass dB in bypass: not wider"
use_form
grep -q '^Turn3DSound=OFF' "$settings" || fail "the form did not store Turn3DSound=OFF"
grep -q '^QSoundMode=0' "$settings" || fail "the form did not store QSoundMode=0"
turned_off="$(play)"
same "$bypass" "$turned_off" ||
  fail "side/mid ratio $turned_off dB after the form turned 3D off, $bypass dB in bypass: not back"
quit

echo "side/mid ratio: $bypass dB in bypass, $turned_on dB with 3D turned on, $restored dB after a start" \
  "with 3D stored, $turned_off dB with 3D turned off"
echo "1 passed, 0 failed"
