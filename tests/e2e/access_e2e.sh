#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rack as a screen reader and a keyboard meet it, on at-spi2-core's
# accessibility bus of a private session bus, in a real X window, with a disc
# image of three tones as the drive and SDL's disk output as the sound card.
# The screen reader's tree lists every key of every shown panel with its name
# and role; "CD play" pressed through AT-SPI plays the disc and the CD
# display's text follows the track; "CD level" set through the value
# interface lowers the tone and the panel's bars. Tab draws the focus outline
# (none before it, none after Escape), Tab on to "CD play" and Space play the
# disc, and Space held on "CD volume down" steps the level down while held.
#   access_e2e.sh <jov300> <jov300-e2e-sound> <access_client.py> <at-spi-bus-launcher> <resources/bitmaps>
set -euo pipefail
[ -n "${JOV_E2E_TRACE:-}" ] && set -x
# A session bus of its own, which ends with the test.
if [ -z "${JOV_E2E_PRIVATE_BUS:-}" ]; then
  JOV_E2E_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
sound="$2"
client="$3"
bus_launcher="$4"
bitmaps="$5"
start_x
use_disk_audio
mkdir -p "$work/disc"
"$sound" disc "$work/disc"
write_settings '[Devices]\nCDAudio=%s\n' "$work/disc/tones.cue"

# The accessibility bus, and the switch a screen reader turns on when it starts.
"$bus_launcher" --launch-immediately >"$work/a11y.log" 2>&1 &
show_on_fail a11y "$work/a11y.log"
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || fail "the accessibility bus does not answer"

reader() { "$client" "$@" 2>>"$work/reader.log"; }
show_on_fail reader "$work/reader.log"
# until <tries> <command...>: the command holds within tries tenths of a second.
until_holds() {
  local tries="$1"
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

start_rack

# ---- the tree --------------------------------------------------------------------

reader tree >"$work/tree" || fail "the rack is not on the accessibility bus"
show_on_fail tree "$work/tree"
# Every key and touch area of every shown panel, by role and name.
cat >"$work/keys" <<'EOF'
check box	CD panel
check box	CD program
check box	CD random
check box	CD repeat
check box	MASTER mute
check box	MIDI panel
check box	TAPE II record
check box	WAVE panel
label	CD display
label	MIDI display
label	TAPE I display
label	TAPE II display
push button	CD edit
push button	CD eject
push button	CD fast forward
push button	CD next track
push button	CD pause
push button	CD play
push button	CD previous track
push button	CD rewind
push button	CD stop
push button	CD volume down
push button	CD volume up
push button	Deck select
push button	MASTER balance left
push button	MASTER balance right
push button	MASTER volume down
push button	MASTER volume up
push button	MIDI fast forward
push button	MIDI open
push button	MIDI pause
push button	MIDI play
push button	MIDI rewind
push button	MIDI stop
push button	MIDI volume down
push button	MIDI volume up
push button	Minimise
push button	Next channel
push button	Power
push button	Previous channel
push button	Record input
push button	Synchronised recording
push button	TAPE I
push button	TAPE I open
push button	TAPE II
push button	TAPE II open
push button	TAPE fast forward
push button	TAPE play
push button	TAPE rewind
push button	TAPE stop
push button	TAPE volume down
push button	TAPE volume up
EOF
grep -v '^slider' "$work/tree" | cut -f1,2 | LC_ALL=C sort >"$work/got"
LC_ALL=C sort "$work/keys" | diff - "$work/got" >"$work/keys.diff" || fail "the tree's keys are not the rack's: $(cat "$work/keys.diff")"
[ "$(grep -c '^slider' "$work/tree")" = 11 ] || fail "the tree has not six levels and five balances"
# States: the panels shown are checked keys; MASTER is the channel selected.
grep -q $'^check box\tCD panel\tchecked' "$work/tree" || fail "the CD panel switch is not checked"
grep -q $'^slider\tMASTER level\tselected' "$work/tree" || fail "MASTER is not the selected channel"

# ---- a screen reader's actions, text and values ----------------------------------

reader text "CD display" | grep -q '^Track 01, 00:00, stopped' || fail "the CD display reads '$(reader text "CD display")'"
reader press "CD play" || fail "CD play does not act"
sleep 1.3
[ "$(tone_now)" = 1 ] || fail "CD play pressed by the screen reader does not give track 1's tone (heard $(tone_now))"
reader text "CD display" | grep -q '^Track 01, 00:0[12], playing' || fail "playing, the CD display reads '$(reader text "CD display")'"

reader press "CD next track"
sleep 1
[ "$(tone_now)" = 2 ] || fail "CD next track does not give track 2's tone (heard $(tone_now))"
reader text "CD display" | grep -q '^Track 02, ' || fail "on track 2, the CD display reads '$(reader text "CD display")'"

[ "$(reader value "CD level")" = 16 ] || fail "the CD level reads $(reader value "CD level"), not 16"
from="$(output_bytes)"
sleep 1.1
full="$(level 882 "$from")"
reader value "CD level" 8 >/dev/null
until_holds 30 [ "$(reader value "CD level")" = 8 ] || fail "the CD level did not go to 8 (it reads $(reader value "CD level"))"
from="$(output_bytes)"
sleep 1.1
half="$(level 882 "$from")"
above "$full" 0.05 || fail "no tone at full level ($full)"
above "$(awk -v f="$full" 'BEGIN { print f * 0.7 }')" "$half" || fail "the CD level at 8 does not lower the tone ($full, then $half)"
# The CD channel's left bar: eight dark segments over eight lit ones.
shot level
[ "$(differs 208 $((22 + 7 * 4)) "$bitmaps/205.png")" = 0 ] || fail "the CD bar's ninth segment from the bottom is not dark"
[ "$(differs 208 $((22 + 8 * 4)) "$bitmaps/204.png")" = 0 ] || fail "the CD bar's eighth segment from the bottom is not lit"
reader press "CD stop"

# ---- the keyboard -----------------------------------------------------------------

# The minimise key and the edge of its well, where the outline goes.
outline_box() { client_box 34x27 24 11; }
crop() { convert "$last_shot" -crop "$(outline_box)" +repage "$work/$1.png"; }
shot before-tab
crop before
xdotool key Tab
until_holds 30 [ "$(reader focused)" = Minimise ] || fail "the first Tab does not give the first key the focus"
shot after-tab
crop after
[ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)" != 0 ] || fail "no focus outline after the first Tab"
# The outline is the rack's cyan, just outside the key's well.
convert "$last_shot" -crop "$(client_box 1x1 25 24)" +repage -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]\n' info: >"$work/edge"
read -r red green blue <"$work/edge"
[ "$red" -lt 90 ] && [ "$green" -gt 120 ] && [ "$blue" -gt 120 ] || fail "the outline is not cyan: $red $green $blue"
xdotool key Escape
until_holds 30 [ -z "$(reader focused)" ] || fail "Escape does not take the focus away"
sleep 0.3
shot after-escape
crop escaped
[ "$(compare -metric AE "$work/before.png" "$work/escaped.png" null: 2>&1 || true)" = 0 ] || fail "the outline stays after Escape"

# tab_to <name>: Tabs from no focus on until the part has the focus.
tab_to() {
  local n
  n="$(reader tree | grep focusable | cut -f2 | grep -nxF "$1" | cut -d: -f1)"
  [ -n "$n" ] || fail "$1 takes no focus"
  xdotool key Escape
  until_holds 30 [ -z "$(reader focused)" ] || fail "Escape does not take the focus away"
  for _ in $(seq "$n"); do xdotool key Tab; done
  until_holds 30 [ "$(reader focused)" = "$1" ] || fail "$n Tabs give the focus to '$(reader focused)', not $1"
}
tab_to "CD play"
from="$(output_bytes)"
xdotool key space
sleep 1.3
[ "$(tone_now)" != 0 ] || fail "Space on CD play does not play the disc"

# A held key repeats while Space holds it: about five steps a second.
tab_to "CD volume down"
xdotool keydown space
sleep 1.1
xdotool keyup space
until_holds 30 [ "$(reader value "CD level")" -le 5 ] || fail "Space held a second on CD volume down left the level at $(reader value "CD level")"
[ "$(reader value "CD level")" -ge 1 ] || fail "Space held a second on CD volume down took the level to 0"

stop_rack
echo "1 passed, 0 failed"
