#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rack in a real X window at the scales a desktop sets (QT_SCALE_FACTOR),
# with a disc in the drive so the CD display has its title line:
#  - at 1 the window is 583 x 472;
#  - at 2 and 3 it is that many times larger, the same picture when averaged
#    back down, but with detail of its own: not the 1x pixels made blocks;
#  - at 1.5 it is 1.5 times larger and is the 2x rack averaged down, far
#    closer to it than the 1x rack made larger would be.
#   scale_e2e.sh <jov300> <jov300-e2e-sound>
# With JOV_E2E_SHOTS=<folder> the screenshots are kept there.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1"
sound="$2"
start_x 1920x1600
mkdir -p "$work/disc"
"$sound" disc "$work/disc"

# rack_at <scale>: the rack started at that scale, its window shot as
# $shots/rack-<scale>.png once two shots in a row are alike, and closed.
# Each start is a first one, in the middle of the screen under the pointer
# that Alt+F4 follows: the rack would open where the last one was closed.
rack_at() {
  write_settings '[Devices]\nCDAudio=%s\n' "$work/disc/tones.cue"
  (QT_SCALE_FACTOR="$1" exec "$program") >>"$work/rack.log" 2>&1 &
  rack_pid=$!
  window=""
  for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --name '^JOV300 Sound Utility$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no rack at scale $1"
  local X Y WIDTH HEIGHT SCREEN WINDOW previous="" now
  for _ in $(seq 50); do
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shots/rack-$1.png"
    now="$(pixels "$shots/rack-$1.png")"
    [ "$now" = "$previous" ] && break
    previous="$now"
  done
  stop_rack "the rack at scale $1 did not close"
}

# size <png>: "WIDTHxHEIGHT".
size() { identify -format '%wx%h' "$1"; }
# mean_difference <a.png> <b.png>: the mean difference of their channels, 0 to 255.
mean_difference() {
  { compare -metric MAE "$1" "$2" null: 2>&1 || true; } | sed 's/.*(\([0-9.e-]*\)).*/\1/' | awk '{ printf "%.2f\n", $1 * 255 }'
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

rack_at 1
one="$shots/rack-1.png"
[ "$(size "$one")" = 583x472 ] || fail "at scale 1 the rack is $(size "$one"), not 583x472"

for k in 2 3; do
  shot="$shots/rack-$k.png"
  rack_at "$k"
  [ "$(size "$shot")" = "$((583 * k))x$((472 * k))" ] || fail "at scale $k the rack is $(size "$shot")"
  # Averaged back down to 1x, it is the rack: its panels, keys and text in
  # their places.
  convert "$shot" -scale "583x472!" "$work/down-$k.png"
  apart="$(mean_difference "$one" "$work/down-$k.png")"
  below "$apart" 4 || fail "at scale $k, averaged down, the rack is not the 1x rack (mean difference $apart)"
  # Device pixels that are not in a block of k x k alike: the 1x rack made
  # larger has none.
  convert "$shot" -sample "583x472!" -sample "$((583 * k))x$((472 * k))!" "$work/blocks-$k.png"
  detailed="$(compare -metric AE -fuzz 2% "$shot" "$work/blocks-$k.png" null: 2>&1 || true)"
  [ "$detailed" -gt $((583 * 472 * k * k / 40)) ] ||
    fail "at scale $k only $detailed device pixels have detail of their own: the 1x rack made larger"
done

rack_at 1.5
half="$shots/rack-1.5.png"
# The window of 583 x 472 pixels at 1.5 device pixels each, rounded.
[ "$(size "$half")" = 875x708 ] || fail "at scale 1.5 the rack is $(size "$half"), not 875x708"
# Its client area of 581 x 470 is 872 x 705 device pixels inside what is left
# for the border; made from the 2x client area, or from the 1x one.
convert "$half" -crop 872x705+1+1 +repage "$work/half-client.png"
convert "$shots/rack-2.png" -crop 1162x940+2+2 +repage -filter box -resize "872x705!" "$work/from-two.png"
convert "$one" -crop 581x470+1+1 +repage -filter triangle -resize "872x705!" "$work/from-one.png"
from_two="$(mean_difference "$work/half-client.png" "$work/from-two.png")"
from_one="$(mean_difference "$work/half-client.png" "$work/from-one.png")"
below "$from_two" 2 && below "$from_two" "$(awk -v f="$from_one" 'BEGIN { print f * 0.5 }')" ||
  fail "at scale 1.5 the rack is not the 2x rack made smaller (mean difference $from_two; from the 1x rack $from_one)"
echo "1 passed, 0 failed"
