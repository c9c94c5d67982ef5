#!/usr/bin/env bash
# The real program in a real X window: it opens at its size with the window
# class JovRack, a second start hands over to it and ends, a click on the MIDI
# panel switch shrinks the rack, Alt+F4 closes it and the switches are stored.
#   rack_e2e.sh <path to jov300>
set -euo pipefail
program="$1"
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
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

"$program" >"$work/rack.log" 2>&1 &
rack_pid=$!
window=""
for _ in $(seq 300); do
  window="$(xdotool search --onlyvisible --name '^JOV300 Sound Utility$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled JOV300 Sound Utility"

geometry() { xdotool getwindowgeometry --shell "$window"; }
eval "$(geometry)"
[ "$WIDTH" = 583 ] && [ "$HEIGHT" = 472 ] || fail "window is ${WIDTH}x${HEIGHT}, not 583x472"
[ "$X" = $(((1024 - 583) / 2)) ] && [ "$Y" = $(((768 - 472) / 2)) ] || fail "window at $X,$Y is not centred"
# The X window class is the rack's window class.
xprop -id "$window" WM_CLASS | grep -q '"JovRack"$' || fail "the window's class is not JovRack: $(xprop -id "$window" WM_CLASS)"

# A second start finds the first, hands over and ends.
timeout 30 "$program" >"$work/second.log" 2>&1 || fail "the second start did not end by itself"
kill -0 "$rack_pid" 2>/dev/null || fail "the first copy ended"

# The MIDI panel switch: client (351, 16), 19 x 19, inside the one-pixel border.
xdotool mousemove $((X + 1 + 360)) $((Y + 1 + 25)) click 1
for _ in $(seq 200); do
  eval "$(geometry)"
  [ "$HEIGHT" = 422 ] && break
  sleep 0.1
done
[ "$HEIGHT" = 422 ] || fail "the rack is $HEIGHT high after the MIDI switch, not 422"

xdotool key alt+F4
for _ in $(seq 200); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$rack_pid" 2>/dev/null; then fail "Alt+F4 did not close the program"; fi
wait "$rack_pid" || fail "the program ended with an error"
rack_pid=""
grep -q '^MidiOn=NO' "$XDG_CONFIG_HOME/jov300/jov.ini" || fail "jov.ini does not hold MidiOn=NO"
grep -q '^WaveOn=YES' "$XDG_CONFIG_HOME/jov300/jov.ini" || fail "jov.ini does not hold WaveOn=YES"
echo "1 passed, 0 failed"
