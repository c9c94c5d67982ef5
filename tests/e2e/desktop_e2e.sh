#!/usr/bin/env bash
# The rack as a desktop program, as a user has it: started with a disc image
# on its command line (no setting names a drive), on a private session bus, in
# a real X window, with SDL's disk output as its sound card. dbus-send of the
# media controls' PlayPause gives track 1's tone and PlaybackStatus "Playing",
# Next track 2's, PlayPause again silence; a second start with a MIDI file
# hands it over and ends, and the desktop then shows that song; a second start
# with a file of no kind ends with status 2 and leaves the rack alone; Quit
# closes the rack. Then a start with a sound file: PLAY plays it on TAPE I, and
# the media controls' PlayPause pauses that deck.
#   desktop_e2e.sh <path to jov300> <path to jov300-e2e-sound>
# With DESKTOP_E2E_SHOTS set to a folder, the screenshots are kept there.
set -euo pipefail
# A session bus of its own, which ends with the test.
if [ -z "${JOV_E2E_PRIVATE_BUS:-}" ]; then
  JOV_E2E_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
program="$(realpath "$1")"
sound="$(realpath "$2")"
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
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/disc" "$work/music"
chmod 700 "$XDG_RUNTIME_DIR"
"$sound" disc "$work/disc"
# A note of A (440 Hz) for 1.5 s.
song="$work/music/song.mid"
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0' >"$song"
printf 'MTrk\x00\x00\x00\x11\x00\xc0\x49\x00\x90\x45\x64\x81\x96\x00\x80\x45\x00\x00\xff\x2f\x00' >>"$song"

# Started from its folder with a relative name, as from a shell.
(cd "$work/disc" && exec "$program" tones.cue) >"$work/rack.log" 2>&1 &
rack_pid=$!
window=""
for _ in $(seq 300); do
  window="$(xdotool search --onlyvisible --name '^JOV300 Sound Utility$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled JOV300 Sound Utility"
eval "$(xdotool getwindowgeometry --shell "$window")"

shot=0
screenshot() {
  shot=$((shot + 1))
  import -window root "$work/shot.png"
  if [ -n "${DESKTOP_E2E_SHOTS:-}" ]; then
    mkdir -p "$DESKTOP_E2E_SHOTS"
    convert "$work/shot.png" -crop "583x474+$X+$Y" +repage "$DESKTOP_E2E_SHOTS/$shot-$1.png"
  fi
}

name=org.mpris.MediaPlayer2.jov300
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames 2>/dev/null |
    grep -q "\"$name\"" && break
  sleep 0.1
done
key() { dbus-send --session --type=method_call --dest="$name" /org/mpris/MediaPlayer2 "org.mpris.MediaPlayer2.$1"; }
property() {
  dbus-send --session --print-reply --dest="$name" /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
    string:org.mpris.MediaPlayer2.Player "string:$1"
}
status() { property PlaybackStatus | sed -n 's/.*string "\(.*\)"/\1/p'; }
# The metadata's value of a key: the line after the key's name.
metadata() { property Metadata | grep -A1 "string \"$1\"" | tail -n1 | sed 's/^ *variant *//'; }
tone_now() {
  local frames
  frames="$("$sound" frames "$work/out.raw")"
  "$sound" track "$work/out.raw" $((frames > 13230 ? frames - 13230 : 0)) 13230
}
wait_for_status() {
  local got=""
  for _ in $(seq 30); do
    got="$(status)"
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "PlaybackStatus reads '$got', not '$1' ($2)"
}

[ "$(status)" = Stopped ] || fail "PlaybackStatus reads '$(status)' at the start"
[ "$(metadata xesam:trackNumber)" = "int32 1" ] || fail "the desktop is not shown track 1 of the disc named"

key Player.PlayPause
wait_for_status Playing PlayPause
sleep 1.3
screenshot playing
[ "$(tone_now)" = 1 ] || fail "PlayPause does not give track 1's tone (heard $(tone_now))"

key Player.Next
sleep 0.8
[ "$(tone_now)" = 2 ] || fail "Next does not give track 2's tone (heard $(tone_now))"
[ "$(metadata xesam:trackNumber)" = "int32 2" ] || fail "the desktop is not shown track 2 after Next"
[ "$(metadata xesam:title)" = 'string "Track 2"' ] || fail "the title reads $(metadata xesam:title)"

key Player.PlayPause
wait_for_status Paused "PlayPause while playing"
sleep 0.6
[ "$(tone_now)" = 0 ] || fail "sound goes on after PlayPause paused the disc"

# A second start with a file of no kind says which, ends with 2, and leaves the rack.
echo "not a song" >"$work/music/notes.txt"
code=0
timeout 30 "$program" "$work/music/notes.txt" >"$work/bad.log" 2>&1 || code=$?
[ "$code" = 2 ] || fail "a start with a file of no kind ended with $code, not 2"
[ "$(wc -l <"$work/bad.log")" = 1 ] && grep -q "notes.txt: not a sound, MIDI file or disc image" "$work/bad.log" ||
  fail "a start with a file of no kind said: $(cat "$work/bad.log")"
kill -0 "$rack_pid" 2>/dev/null || fail "the rack ended"

# A second start with a song hands it over and ends; the song is the desktop's next item.
(cd "$work/music" && timeout 30 "$program" song.mid) >"$work/second.log" 2>&1 || fail "the second start did not end by itself"
[ -s "$work/second.log" ] && fail "the second start said: $(cat "$work/second.log")"
for _ in $(seq 30); do
  [ "$(metadata xesam:title)" = 'string "song.mid"' ] && break
  sleep 0.1
done
[ "$(metadata xesam:title)" = 'string "song.mid"' ] || fail "the handed-over song is not shown: $(metadata xesam:title)"
[ "$(metadata xesam:url)" = "string \"file://$song\"" ] || fail "the song's address reads $(metadata xesam:url)"
sleep 0.3
screenshot handed-over
key Player.PlayPause
wait_for_status Playing "PlayPause on the MIDI deck"

key Quit
for _ in $(seq 50); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$rack_pid" 2>/dev/null && fail "Quit did not close the rack"
code=0
wait "$rack_pid" || code=$?
rack_pid=""
[ "$code" = 0 ] || fail "the rack ended with $code after Quit"
# A start with a sound file: it waits on TAPE I, and PLAY plays it.
export SDL_DISKAUDIOFILE="$work/tape.raw"
"$sound" tone "$work/music/a440.wav" 440 30
"$program" "$work/music/a440.wav" >"$work/rack.log" 2>&1 &
rack_pid=$!
window=""
for _ in $(seq 300); do
  window="$(xdotool search --onlyvisible --name '^JOV300 Sound Utility$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window after a start with a sound file"
eval "$(xdotool getwindowgeometry --shell "$window")"
for _ in $(seq 50); do
  [ "$(metadata xesam:title)" = 'string "a440.wav"' ] && break
  sleep 0.1
done
[ "$(metadata xesam:title)" = 'string "a440.wav"' ] || fail "the sound file is not what the desktop is shown"
bytes() { stat -c %s "$work/tape.raw" 2>/dev/null || echo 0; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
from="$(bytes)"
sleep 1.2
level="$("$sound" level "$work/tape.raw" 440 "$from")"
above 0.005 "$level" || fail "the sound plays before PLAY (level $level)"
# The wave panel's PLAY/PAUSE key: client (536, 132) from the wave panel's top, 160 down.
xdotool mousemove $((X + 1 + 536)) $((Y + 1 + 160 + 132)) click 1
from="$(bytes)"
sleep 1.6
screenshot tape1-playing
level="$("$sound" level "$work/tape.raw" 440 "$from")"
above "$level" 0.05 || fail "PLAY does not play the sound file on TAPE I (level $level)"
[ "$(status)" = Playing ] || fail "PlaybackStatus reads '$(status)' with TAPE I playing"
key Player.PlayPause
wait_for_status Paused "PlayPause on TAPE I"
sleep 0.3
from="$(bytes)"
sleep 1.2
level="$("$sound" level "$work/tape.raw" 440 "$from")"
above 0.005 "$level" || fail "TAPE I goes on after PlayPause paused it (level $level)"
key Quit
for _ in $(seq 50); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
wait "$rack_pid" || fail "the rack ended with an error after Quit"
rack_pid=""
echo "desktop end-to-end: PASS"
