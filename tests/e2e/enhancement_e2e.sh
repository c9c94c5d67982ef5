#!/usr/bin/env bash
# The sound enhancement as a user meets it: with Have3DSound=YES the mixer
# panel carries the enhancement button, drawn with its face; the button opens
# the 3D form, whose check box turns 3D on and stores it; a stereo file then
# sounds wider through SDL's disk output (its side/mid ratio rises).
#
# The program cannot play a file from its own buttons yet, so the file is
# played by jov300-mci, which restores the stored mode into the chip as the
# program does at start-up, before and after the form was used.
#   enhancement_e2e.sh <jov300> <jov300-mci> <stereo_probe> <face bitmap 264.png>
# JOV_E2E_DISPLAY=:N runs the X server on that display instead of a free one.
set -euo pipefail
program="$1"
mci="$2"
probe="$3"
face="$4"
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
fail() { echo "FAIL: $*" >&2; exit 1; }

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
mkdir -p "$XDG_CONFIG_HOME/jov300" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
settings="$XDG_CONFIG_HOME/jov300/jov.ini"
printf '[OEM Option]\r\nHave3DSound=YES\r\n' >"$settings"

"$probe" make "$work/stereo.wav" 2 || fail "cannot write the stereo file"
play() {
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$1" SDL_DISKAUDIOFILEIN=/dev/null timeout 60 \
    "$mci" --enhancement "open \"$work/stereo.wav\" type waveaudio alias tape1" "play tape1 wait" \
    >"$work/mci.log" 2>&1 || fail "jov300-mci could not play the file: $(cat "$work/mci.log")"
  "$probe" measure "$1"
}
before="$(play "$work/before.raw")" || fail "no sound in the first play"

SDL_AUDIODRIVER=dummy "$program" >"$work/rack.log" 2>&1 &
rack_pid=$!
window=""
for _ in $(seq 300); do
  window="$(xdotool search --onlyvisible --name '^JOV300 Sound Utility$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled JOV300 Sound Utility"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"

# The enhancement button: client (374, 76), 20 x 20, inside the one-pixel border.
import -window root "$work/rack.png"
convert "$work/rack.png" -crop "20x20+$((X + 1 + 374))+$((Y + 1 + 76))" +repage "$work/button.png"
compare -metric AE -alpha off "$work/button.png" "$face" null: 2>/dev/null ||
  fail "the enhancement button is not drawn with its face"

xdotool mousemove $((X + 1 + 384)) $((Y + 1 + 86)) click 1
form=""
for _ in $(seq 100); do
  form="$(xdotool search --onlyvisible --name '^3D Sound Select$' 2>/dev/null | head -n1 || true)"
  [ -n "$form" ] && break
  sleep 0.1
done
[ -n "$form" ] || fail "the enhancement button did not open the 3D form"
# The focus starts on OK; two tabs reach the check box, the space checks it,
# Enter is OK.
xdotool key Tab Tab space Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^3D Sound Select$' >/dev/null 2>&1 || break
  sleep 0.1
done
grep -q '^Turn3DSound=ON' "$settings" || fail "the form did not store Turn3DSound=ON"
grep -q '^QSoundMode=3' "$settings" || fail "the form did not store QSoundMode=3"

# A click on the footer strip gives the rack the keyboard again.
xdotool mousemove $((X + 1 + 290)) $((Y + 1 + 465)) click 1 key alt+F4
for _ in $(seq 200); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$rack_pid" 2>/dev/null; then fail "Alt+F4 did not close the program"; fi
wait "$rack_pid" || fail "the program ended with an error"
rack_pid=""

after="$(play "$work/after.raw")" || fail "no sound in the second play"
awk -v b="$before" -v a="$after" 'BEGIN { exit !(a - b > 5.0) }' ||
  fail "side/mid ratio $before dB before and $after dB after: not wider"
echo "side/mid ratio: $before dB in bypass, $after dB with 3D at maximum"
echo "1 passed, 0 failed"
