#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a native Wayland client of weston, with no X display to
# fall back to:
#  - on the headless backend at scale 1 the rack is drawn at its size, and
#    its window carries the desktop entry's name as app id;
#  - at the compositor's scale 2 the rack is drawn from the 2x art: twice the
#    size, the scale-1 picture when averaged back down, with detail of its own
#    (not the scale-1 pixels made 2 x 2 blocks);
#  - on weston's X11 backend (inside Xvfb, where xdotool can press and move
#    the pointer) a drag from a free spot moves the rack through the
#    compositor's own move, and a click still reaches the keys.
#   wayland_e2e.sh <path to jov300> <app id>
# With JOV_E2E_SHOTS=<folder> the screenshots are kept there.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
program="$1" app_id="$2"
# What was shot so far, when a check fails.
on_fail() { cp "$work"/*.png "$shots/" 2>/dev/null; }

background="#2a3340"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
unset DISPLAY
cat >"$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff${background#\#}
locking=false
EOF

# start_weston <socket> <backend options...>; weston's X11 backend shows on
# $weston_x (the rack itself never sees an X display).
weston_x=""
start_weston() {
  local socket="$1"
  shift
  env ${weston_x:+DISPLAY=$weston_x} weston --socket="$socket" --config="$work/weston.ini" "$@" \
    >"$work/weston-$socket.log" 2>&1 &
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0; sleep 0.1; done
  cat "$work/weston-$socket.log" >&2
  fail "weston ($*) did not start"
}

# start_client <socket> [environment...]: the program on that compositor only.
start_client() {
  local socket="$1"
  shift
  env WAYLAND_DISPLAY="$socket" "$@" "$program" >"$work/rack-$socket.log" 2>&1 &
  rack_pid=$!
}

stop_client() {
  kill "$rack_pid" 2>/dev/null || true
  wait "$rack_pid" 2>/dev/null || true
}

# window_box <screenshot>: "WIDTHxHEIGHT+X+Y" of the rack: the rows and
# columns that are mostly not background. A cursor weston draws beside the
# rack is too small to count.
window_box() {
  local mask="$work/mask.png" width height
  convert "$1" -alpha off -fill '#ff00ff' -opaque "$background" -fill black +opaque '#ff00ff' \
    -fill white -opaque '#ff00ff' -negate "$mask"
  read -r width height < <(identify -format '%w %h' "$mask")
  span() {  # the first and last of the averaged lines above 30 %
    convert "$mask" -scale "$1" -colorspace gray -depth 8 gray:- | od -An -tu1 -v |
      awk '{ for (i = 1; i <= NF; i++) { if ($i > 76) { if (first == "") first = n; last = n } n++ } }
           END { if (first == "") print "0 -1"; else print first, last }'
  }
  local x0 x1 y0 y1
  read -r x0 x1 < <(span "${width}x1!")
  read -r y0 y1 < <(span "1x${height}!")
  echo "$((x1 - x0 + 1))x$((y1 - y0 + 1))+$x0+$y0"
}

# headless_shot <socket> <out.png> <expected box size>: waits until the rack
# is on screen at that size, keeps the whole screenshot.
headless_shot() {
  local socket="$1" out="$2" size="$3" dir="$work/shots-$1"
  mkdir -p "$dir"
  for _ in $(seq 60); do
    rm -f "$dir"/*.png
    (cd "$dir" && WAYLAND_DISPLAY="$socket" timeout 10 weston-screenshooter >/dev/null 2>&1) || true
    local shot
    shot="$(ls "$dir"/*.png 2>/dev/null | head -n1 || true)"
    if [ -n "$shot" ] && [ "$(window_box "$shot" | cut -d+ -f1)" = "$size" ]; then
      mv "$shot" "$out"
      return 0
    fi
    sleep 0.25
  done
  cat "$work/rack-$socket.log" >&2
  fail "no ${size} rack on the $socket compositor (last box: $( [ -n "${shot:-}" ] && window_box "$shot"))"
}

crop_window() { convert "$1" -crop "$(window_box "$1")" +repage "$2"; }
# Pixels that differ by more than the last bit or so of a channel: weston's
# renderer may round a colour one step differently at another scale.
differing() { compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 || true; }

# Scale 1: the rack at its size, 583 x 472 with everything shown.
start_weston wl-one --backend=headless-backend.so --use-pixman --debug --width=1024 --height=768
start_client wl-one WAYLAND_DEBUG=1
headless_shot wl-one "$work/one.png" 583x472
crop_window "$work/one.png" "$work/rack-one.png"
stop_client
grep -qF "xdg_toplevel@" "$work/rack-wl-one.log" || fail "the rack is not an xdg-shell window"
grep -qF "set_app_id(\"$app_id\")" "$work/rack-wl-one.log" || fail "the rack's app id is not $app_id"

# Scale 2: twice the size, the same picture in finer pixels.
start_weston wl-two --backend=headless-backend.so --use-pixman --debug --width=800 --height=600 --scale=2
start_client wl-two
headless_shot wl-two "$work/two.png" 1166x944
crop_window "$work/two.png" "$work/rack-two.png"
stop_client
cp "$work/one.png" "$work/rack-one.png" "$work/two.png" "$work/rack-two.png" "$shots/"
convert "$work/rack-two.png" -scale 50% "$work/rack-two-halved.png"
apart="$( { compare -metric MAE "$work/rack-one.png" "$work/rack-two-halved.png" null: 2>&1 || true; } |
  sed 's/.*(\([0-9.e-]*\)).*/\1/')"
awk -v a="$apart" 'BEGIN { exit !(a * 255 < 4) }' ||
  fail "at scale 2, averaged down, the rack is not the scale-1 rack (mean difference $apart)"
convert "$work/rack-two.png" -sample 50% -sample 200% "$work/rack-two-blocks.png"
detailed="$(differing "$work/rack-two.png" "$work/rack-two-blocks.png")"
[ "$detailed" -gt $((583 * 472 * 4 / 40)) ] ||
  fail "at scale 2 only $detailed device pixels have detail of their own: the scale-1 rack made larger"


# Dragging: weston's X11 backend in a virtual X server of its own (or the
# one given in JOV_E2E_DISPLAY), driven by xdotool.
start_xvfb
xdisplay="$x_display"
weston_x="$xdisplay"
start_weston wl-x11 --backend=x11-backend.so --use-pixman --width=1024 --height=700
start_client wl-x11
xshot() { DISPLAY="$xdisplay" import -window root -crop 1024x700+0+0 +repage "$1"; }
xdo() { DISPLAY="$xdisplay" xdotool "$@"; }
box=""
for _ in $(seq 100); do
  xshot "$work/x-before.png"
  box="$(window_box "$work/x-before.png")"
  [ "${box%%+*}" = 583x472 ] && break
  sleep 0.1
done
[ "${box%%+*}" = 583x472 ] || fail "no rack on weston's X11 backend (box $box)"
IFS='x+' read -r _ _ x0 y0 <<<"$box"

# Weston's X11 backend follows the pointer by its steps from where it last
# entered weston's window: out and in again puts weston's pointer where X's
# is, and from then on it stays inside.
xdo mousemove 512 740
sleep 0.2
xdo mousemove 512 650
sleep 0.2

# A drag from a free spot, the wave unit's left column under its lettering at
# client (34, 204) inside the one-pixel border, towards the middle. A Wayland
# client cannot place its window itself: only the compositor's move, which the
# rack asks for, can take it there.
dx=150 dy=75
[ "$x0" -lt 220 ] || dx=-150
[ "$y0" -lt 114 ] || dy=-75
xdo mousemove $((x0 + 1 + 34)) $((y0 + 1 + 204))
sleep 0.3
xdo mousedown 1
sleep 0.3
for step in $(seq 1 15); do
  xdo mousemove $((x0 + 1 + 34 + step * dx / 15)) $((y0 + 1 + 204 + step * dy / 15))
  sleep 0.05
done
sleep 0.3
xdo mouseup 1
x1=$((x0 + dx)) y1=$((y0 + dy))
moved=""
for _ in $(seq 50); do
  xshot "$work/x-after.png"
  moved="$(window_box "$work/x-after.png")"
  [ "$moved" = "583x472+$x1+$y1" ] && break
  sleep 0.1
done
[ "$moved" = "583x472+$x1+$y1" ] || fail "the drag from $box by ($dx, $dy) left the rack at $moved"

# The keys still answer where the rack now is: the MIDI unit's switch,
# client (351, 16), 19 x 19, puts the MIDI unit away.
xdo mousemove $((x1 + 1 + 360)) $((y1 + 1 + 25))
sleep 0.3
xdo click 1
for _ in $(seq 50); do
  xshot "$work/x-switched.png"
  box="$(window_box "$work/x-switched.png")"
  [ "${box%%+*}" = 583x422 ] && break
  sleep 0.1
done
[ "${box%%+*}" = 583x422 ] || fail "the MIDI switch after the drag left the rack at $box"
stop_client
echo "1 passed, 0 failed"
