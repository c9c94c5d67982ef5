#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rack as a desktop program, as a user has it: started with a disc image
# on its command line (no setting names a drive), on a private session bus, in
# a real X window, with SDL's disk output as its sound card. The disc plays at
# once: track 1's tone and PlaybackStatus "Playing"; dbus-send of the media
# controls' Next gives track 2's, PlayPause silence; a second start with a
# file of no kind says so, hands it over and ends with 0, and the rack tells
# it in a message box; a second start with a MIDI file hands it over and ends,
# and the desktop then shows that song, playing; Quit closes the rack. Then a
# start with three sound files: they play on TAPE I one after another without
# a key, the media controls' PlayPause pauses that deck and its PLAY key plays
# it again.
#   desktop_e2e.sh <path to jov300> <path to jov300-e2e-sound>
set -euo pipefail
# A session bus of its own, which ends with the test.
if [ -z "${JOV_E2E_PRIVATE_BUS:-}" ]; then
  JOV_E2E_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$(realpath "$1")"
sound="$(realpath "$2")"
start_x
use_disk_audio
mkdir -p "$work/disc" "$work/music"
"$sound" disc "$work/disc"
# A note of A (440 Hz) for 1.5 s.
song="$work/music/song.mid"
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0' >"$song"
printf 'MTrk\x00\x00\x00\x11\x00\xc0\x49\x00\x90\x45\x64\x81\x96\x00\x80\x45\x00\x00\xff\x2f\x00' >>"$song"

# Started from its folder with a relative name, as from a shell.
rack_folder="$work/disc"
start_rack tones.cue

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
wait_for_status() {
  local got=""
  for _ in $(seq 30); do
    got="$(status)"
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "PlaybackStatus reads '$got', not '$1' ($2)"
}

wait_for_status Playing "the disc named plays at once"
[ "$(metadata xesam:trackNumber)" = "int32 1" ] || fail "the desktop is not shown track 1 of the disc named"
sleep 1.3
shot playing
[ "$(tone_now)" = 1 ] || fail "the disc named does not play track 1's tone at once (heard $(tone_now))"

key Player.Next
sleep 0.8
[ "$(tone_now)" = 2 ] || fail "Next does not give track 2's tone (heard $(tone_now))"
[ "$(metadata xesam:trackNumber)" = "int32 2" ] || fail "the desktop is not shown track 2 after Next"
[ "$(metadata xesam:title)" = 'string "Track 2"' ] || fail "the title reads $(metadata xesam:title)"

key Player.PlayPause
wait_for_status Paused "PlayPause while playing"
sleep 0.6
[ "$(tone_now)" = 0 ] || fail "sound goes on after PlayPause paused the disc"

# A second start with a file of no kind says which, hands it over and ends
# with 0; the rack, which has the window, tells it in a box of its own title.
echo "not a song" >"$work/music/notes.txt"
code=0
timeout 30 "$program" "$work/music/notes.txt" >"$work/bad.log" 2>&1 || code=$?
[ "$code" = 0 ] || fail "a start with a file of no kind ended with $code, not 0"
[ "$(wc -l <"$work/bad.log")" = 1 ] && grep -q "notes.txt: not a sound, MIDI file or disc image" "$work/bad.log" ||
  fail "a start with a file of no kind said: $(cat "$work/bad.log")"
titled() { xdotool search --onlyvisible --name '^JOV300 Sound Utility$' 2>/dev/null | wc -l; }
for _ in $(seq 50); do [ "$(titled)" -ge 2 ] && break; sleep 0.1; done
[ "$(titled)" -ge 2 ] || fail "the rack did not tell of the file of no kind"
shot told
xdotool key Return
for _ in $(seq 50); do [ "$(titled)" = 1 ] && break; sleep 0.1; done
[ "$(titled)" = 1 ] || fail "the box about the file of no kind stays open"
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
shot handed-over
wait_for_status Playing "the handed-over song plays at once"

key Quit
wait_rack_end "Quit did not close the rack" "the rack ended with an error after Quit"
# A start with three sound files: they play on TAPE I in turn, without a key.
export SDL_DISKAUDIOFILE="$work/tape.raw"
"$sound" tone "$work/music/a440.wav" 440 1
"$sound" tone "$work/music/b550.wav" 550 1
"$sound" tone "$work/music/c660.wav" 660 30
rack_folder=.
start_rack "$work/music/a440.wav" "$work/music/b550.wav" "$work/music/c660.wav"
for _ in $(seq 50); do
  [ "$(metadata xesam:title)" = 'string "a440.wav"' ] && break
  sleep 0.1
done
[ "$(metadata xesam:title)" = 'string "a440.wav"' ] || fail "the first sound file is not what the desktop is shown"
for _ in $(seq 100); do
  [ "$(metadata xesam:title)" = 'string "c660.wav"' ] && break
  sleep 0.1
done
[ "$(metadata xesam:title)" = 'string "c660.wav"' ] || fail "the third file did not follow: $(metadata xesam:title)"
sleep 1.2
heard_tones="$("$sound" sequence "$SDL_DISKAUDIOFILE" 0 440 550 660)"
[ "$heard_tones" = "440 550 660" ] || fail "the three files played as '$heard_tones', not '440 550 660'"
[ "$(status)" = Playing ] || fail "PlaybackStatus reads '$(status)' with TAPE I playing"
key Player.PlayPause
wait_for_status Paused "PlayPause on TAPE I"
sleep 0.3
from="$(output_bytes)"
sleep 1.2
quiet "TAPE I after PlayPause" 660 "$from"
# The wave panel's PLAY/PAUSE key: client (536, 132) from the wave panel's top, 160 down.
panel_top=160
click 536 132
from="$(output_bytes)"
sleep 1.6
shot tape1-playing
heard "PLAY on TAPE I" 660 "$from"
key Quit
wait_rack_end "Quit did not close the rack" "the rack ended with an error after Quit"
echo "desktop end-to-end: PASS"
