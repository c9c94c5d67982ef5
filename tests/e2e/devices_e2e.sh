#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rack menu and the Devices dialog in the real window: the left button on
# a free spot still drags the rack and opens no menu; the right button opens
# the rack menu there; Devices... shows the dialog, the mixer is set to
# software in it, and OK writes jov.ini, keeping what else the file held;
# Shift+F10 opens the menu from the keyboard.
#   devices_e2e.sh <path to jov300>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
start_x
write_settings '; the devices of this machine\n[Devices]\nRecordSelect=1\n'

# popup_window: the program's visible window other than the rack (a popup
# menu has no title of its own), or nothing.
popup_window() {
  local w
  for w in $(xdotool search --onlyvisible --class '^JovRack$' 2>/dev/null); do
    [ "$w" = "$window" ] || { echo "$w"; return 0; }
  done
}

start_rack
# A free spot: the wave panel's left edge, below its labels (client 10, 200).
free_x=10 free_y=200

# The left button as before: a drag moves the rack, and no menu opens.
x_before=$X
read -r px py <<<"$(at $free_x $free_y)"
xdotool mousemove "$px" "$py" mousedown 1
sleep 0.2
xdotool mousemove_relative -- 60 0
sleep 0.2
xdotool mouseup 1
sleep 0.5
window_geometry
[ "$X" -gt "$x_before" ] || fail "a drag on a free spot left the rack at x $X (was $x_before)"
[ -z "$(popup_window)" ] || fail "the left button opened a menu"

# The right button opens the rack menu at the pointer.
read -r px py <<<"$(at $free_x $free_y)"
xdotool mousemove "$px" "$py" click 3
menu=""
for _ in $(seq 100); do
  menu="$(popup_window)"
  [ -n "$menu" ] && break
  sleep 0.1
done
[ -n "$menu" ] || fail "no menu after a right click on a free spot"
read -r menu_x menu_y <<<"$(xdotool getwindowgeometry --shell "$menu" | awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } END { print x, y }')"
if [ $((menu_x - px)) -lt -2 ] || [ $((menu_x - px)) -gt 2 ] || [ $((menu_y - py)) -lt -2 ] || [ $((menu_y - py)) -gt 2 ]; then
  fail "the menu opened at $menu_x,$menu_y, not at the pointer $px,$py"
fi
sleep 0.3
shot rack-menu

# D is "&Devices...".
xdotool key d
find_dialog Devices 280 174
shot devices-dialog
# The mixer's list: its last row is software.
du_click 160 69
sleep 0.5
shot mixer-list
xdotool key End Return
sleep 0.3
shot mixer-software
du_click 110 159
wait_window_gone Devices
for _ in $(seq 50); do grep -q '^Mixer=software$' "$settings" && break; sleep 0.1; done
grep -q '^Mixer=software$' "$settings" || fail "jov.ini does not hold Mixer=software: $(cat "$settings")"
grep -q '^; the devices of this machine$' "$settings" || fail "the comment of jov.ini is gone: $(cat "$settings")"
grep -q '^RecordSelect=1$' "$settings" || fail "RecordSelect of jov.ini is gone: $(cat "$settings")"

# From the keyboard: Shift+F10 opens the menu too, Escape closes it.
xdotool key shift+F10
menu=""
for _ in $(seq 100); do
  menu="$(popup_window)"
  [ -n "$menu" ] && break
  sleep 0.1
done
[ -n "$menu" ] || fail "no menu after Shift+F10"
xdotool key Escape
for _ in $(seq 50); do [ -z "$(popup_window)" ] && break; sleep 0.1; done
[ -z "$(popup_window)" ] || fail "Escape left the menu open"

stop_rack
echo "1 passed, 0 failed"
