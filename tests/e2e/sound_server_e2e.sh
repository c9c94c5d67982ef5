#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rack on a desktop's sound server, in the real program under a virtual X
# server with no SDL_AUDIODRIVER set: a private pulseaudio (null sink, sine
# source) is the desktop's. While TAPE I plays, the server lists the
# program's stream by its name, icon and role, and its sink holds the tone;
# four clicks on VOL down lower the sink's volume; a volume set with pactl
# redraws MASTER's bars; the desktop's media controls read that volume and
# set the sink's; mute both ways; 8 seconds after STOP no stream of the
# program runs; a take recorded from LINE holds the source's tone.
#   sound_server_e2e.sh <jov300> <jov300-e2e-sound>
# With JOV_E2E_SHOTS=<folder> the screenshots are kept there.
set -euo pipefail
# A session bus of its own for the media controls, which ends with the test.
if [ -z "${JOV_E2E_PRIVATE_BUS:-}" ]; then
  JOV_E2E_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
sound="$2"
start_x
start_sound_server
mkdir -p "$work/music"
"$sound" tone "$work/music/a440.wav" 440 60

# MASTER's left bar (16 segments of 13 x 2, 4 apart, from 89, 22): the share of lit pixels.
master_lit() {
  convert "$shots/$1.png" -crop "$(client_box 13x62 89 22)" +repage -colorspace gray \
    -fx 'u>0.45' -format '%[fx:mean]' info:
}
# The panel's keys, client pixels from the top of each panel.
mixer_key() { panel_top=0; click "$1" "$2"; }
vol_down() { mixer_key 455 63; }
mute_key() { mixer_key 360 85; }
wave_key() { panel_top=160; click "$1" 132; }

start_rack "$work/music/a440.wav"
pactl set-sink-volume testsink 100%
sleep 0.5

# --- TAPE I plays through the server --------------------------------------------
# The file named on the command line plays at once.
stream=""
for _ in $(seq 50); do
  stream="$(the_programs_streams sink-inputs)"
  [ -n "$stream" ] && grep -q 'Corked: no' <<<"$stream" && break
  sleep 0.1
done
[ -n "$stream" ] || fail "the server lists no stream of the program while TAPE I plays"
for want in 'media.name = "Playback"' 'application.icon_name = "org.jov300.jov300"' 'media.role = "music"' \
  'Corked: no'; do
  grep -qF "$want" <<<"$stream" || fail "the program's stream lacks $want: $stream"
done
pactl list clients | grep -q 'application.name = "JOV300 Sound Utility"' || fail "the server sees no client named JOV300 Sound Utility"
# An idle null sink has rendered up to two seconds ahead; it takes the stream's sound after that.
sleep 2.5
hear_sink 1.5 "$work/sink.raw"
l="$("$sound" level "$work/sink.raw" 440 0)"
above "$l" 0.05 || fail "the sink does not hold TAPE I's tone (level $l)"
echo "TAPE I on the sink: level $l"

# --- MASTER is the sink's volume ---------------------------------------------------
shot master-full
before="$(sink_volume)"
for _ in 1 2 3 4; do vol_down; sleep 0.15; done
sleep 0.3
after="$(sink_volume)"
echo "sink volume: $before before, $after after four clicks on VOL down"
[ "$after" -lt "$before" ] || fail "four clicks on VOL down left the sink at $after (was $before)"

pactl set-sink-volume testsink 25%
sleep 0.3
shot master-quarter
full="$(master_lit master-full)"
quarter="$(master_lit master-quarter)"
echo "MASTER's left bar lit: $full at 100 %, $quarter at 25 % set by pactl"
above "$full" "$(awk -v q="$quarter" 'BEGIN { print q * 2 }')" ||
  fail "pactl's 25 % did not redraw MASTER's bars ($full lit before, $quarter after)"

# --- the desktop's Volume is MASTER, so the sink's ------------------------------------
name=org.mpris.MediaPlayer2.jov300
volume() {
  dbus-send --session --print-reply --dest="$name" /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
    string:org.mpris.MediaPlayer2.Player string:Volume | sed -n 's/.*double \(.*\)/\1/p'
}
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !(a - b <= d && b - a <= d) }'; }
v="$(volume)"
near "$v" 0.25 0.02 || fail "with the sink at 25 % the media controls' Volume is $v"
dbus-send --session --print-reply --dest="$name" /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Set \
  string:org.mpris.MediaPlayer2.Player string:Volume variant:double:0.5 >/dev/null
sleep 0.3
# Half of the sink's full volume (65536), within one per cent.
half="$(sink_volume)"
near "$half" 32768 655 || fail "the media controls' Volume 0.5 left the sink at $half"
echo "media controls' Volume: $v with the sink at 25 %; 0.5 set the sink to $half"

mute_key
sleep 0.3
[ "$(pactl get-sink-mute testsink)" = "Mute: yes" ] || fail "MUTE did not mute the sink"
mute_key
sleep 0.3
[ "$(pactl get-sink-mute testsink)" = "Mute: no" ] || fail "MUTE again did not unmute the sink"
shot unmuted
pactl set-sink-mute testsink 1
sleep 0.3
shot muted-by-pactl
[ "$(pixels "$shots/unmuted.png")" != "$(pixels "$shots/muted-by-pactl.png")" ] ||
  fail "a mute set by pactl does not show on the panel"
pactl set-sink-mute testsink 0

# --- at rest no stream runs ----------------------------------------------------------
wave_key 500  # STOP
sleep 8
running="$(the_programs_streams sink-inputs | grep -c 'Corked: no' || true)"
[ "$running" = 0 ] || fail "8 s after STOP the program still has $running running stream(s)"
echo "8 s after STOP: no running stream"

# --- a take from LINE holds the source's tone ----------------------------------------
panel_top=160
click 287 31  # TAPE II's menu
sleep 0.8
xdotool key n  # New
wait_for_window Attribute
sleep 0.5
xdotool key Return
sleep 0.8
click 476 132  # record
sleep 4
click 476 132
sleep 0.5
the_programs_streams source-outputs | grep -q 'media.name = "Recording"' &&
  fail "the capture stream is still open after the take ended"
click 287 31
sleep 0.8
xdotool key s
wait_for_window "Save As"
sleep 0.8
xdotool key ctrl+a
xdotool type --delay 15 "$work/take.wav"
xdotool key Return
for _ in $(seq 50); do [ -s "$work/take.wav" ] && break; sleep 0.1; done
[ -s "$work/take.wav" ] || fail "Save wrote no take.wav"
read -r seconds rate channels bits toned < <("$sound" take "$work/take.wav" 440)
echo "take.wav from LINE: $seconds s, the source's tone in $toned s"
above "$toned" 2.5 || fail "the take from LINE holds the tone for $toned s only"

# --- the server dies during a take, and comes back --------------------------------------
panel_top=160
click 287 31
sleep 0.8
xdotool key n
wait_for_window Attribute
sleep 0.5
xdotool key Return
sleep 0.8
click 476 132  # record
sleep 2
kill -KILL "$sound_server_pid"
wait "$sound_server_pid" 2>/dev/null || true
wait_for_window Record
shot server-gone
xdotool key Return
kill -0 "$rack_pid" 2>/dev/null || fail "the program ended when the sound server died"
grep -q "sound server went away" "$work/rack.log" || fail "the program did not say the sound server went away"
[ "$(grep -c "sound server went away" "$work/rack.log")" = 1 ] || fail "the program said more than once that the server went away"
start_sound_server
wave_key 536  # PLAY on TAPE I again
for _ in $(seq 60); do
  the_programs_streams sink-inputs | grep -q 'Corked: no' && break
  sleep 0.1
done
the_programs_streams sink-inputs | grep -q 'Corked: no' || fail "the program did not join the sound server again"
echo "the server killed during a take: the take ended with a message; the program joined the server again"
wave_key 500
# The second take was never saved: the close asks; the answer No ends the program.
echo "sound server end-to-end: PASS"
