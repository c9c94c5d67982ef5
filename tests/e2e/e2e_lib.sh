# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154  # $program and $sound are the script's
# What the end-to-end scripts share: a work folder, a virtual X server, the
# program started and its window found, clicks, screenshots and the ears on
# SDL's disk output. A script sources it after `set -euo pipefail`:
#   . "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
#
# Sourcing it
#   - makes the work folder $work; at the end every process the script left
#     running in the background is ended and the folder removed;
#   - gives the program private folders: XDG_CONFIG_HOME, XDG_DATA_HOME and
#     XDG_RUNTIME_DIR inside $work, and SDL's dummy audio driver;
#   - sets $settings (the program's jov.ini) and $shots, the screenshot folder:
#     JOV_E2E_SHOTS=<folder> keeps the screenshots there.
#
# The script sets $program (the program to start) and, for the sound
# functions, $sound (jov300-e2e-sound). JOV_E2E_DISPLAY=:N runs the X server
# on that display instead of a free one.
#
# Index: failing and cleaning up; the X server and the audio driver; the
# program and its window; windows by title and dialog units; clicks and
# screenshots; the CD panel's LED; what SDL's disk output holds.

work="$(mktemp -d)"
shots="${JOV_E2E_SHOTS:-$work/shots}"
mkdir -p "$shots"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy
settings="$XDG_CONFIG_HOME/jov300/jov.ini"

# ---- failing and cleaning up ------------------------------------------------

rack_pid=""
xvfb_pid=""
fail_files=(rack "$work/rack.log")

# show_on_fail <label> <file>: a failure prints the file, each line behind the label.
show_on_fail() { fail_files+=("$1" "$2"); }

# fail <message>: says what failed, shows the files named to show_on_fail,
# runs the script's own on_fail when it has one, and ends the test.
fail() {
  echo "FAIL: $*" >&2
  local i
  for ((i = 0; i < ${#fail_files[@]}; i += 2)); do
    [ -f "${fail_files[i + 1]}" ] && sed "s/^/  ${fail_files[i]}: /" "${fail_files[i + 1]}" >&2
  done
  if declare -F on_fail >/dev/null; then on_fail || true; fi
  exit 1
}

# The background jobs still running end, the X server last: its clients go
# first. They get a few seconds (a program may ask before it closes, and
# loses its display with the X server), then are killed, and the work
# folder goes.
e2e_cleanup() {
  local pid clients=()
  for pid in $(jobs -pr); do
    [ "$pid" = "$xvfb_pid" ] || clients+=("$pid")
  done
  for pid in "${clients[@]}"; do kill "$pid" 2>/dev/null; done
  e2e_await "${clients[@]}"
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null  # the display is free again when the test ends
  fi
  e2e_await "${clients[@]}"
  for pid in "${clients[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$work"
}
# e2e_await <pid>...: until they have ended, 3 seconds at the most.
e2e_await() {
  local pid alive
  for _ in $(seq 30); do
    alive=""
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ -n "$alive" ] || return 0
    sleep 0.1
  done
}
trap 'e2e_cleanup || true' EXIT

# ---- the X server and the audio driver --------------------------------------

# start_xvfb [WIDTHxHEIGHT]: a virtual X server (1024x768 unless told), on
# JOV_E2E_DISPLAY or a free display; $x_display names it once it answers.
start_xvfb() {
  local size="${1:-1024x768}"
  if [ -n "${JOV_E2E_DISPLAY:-}" ]; then
    x_display="$JOV_E2E_DISPLAY"
    Xvfb "$x_display" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 300); do xdpyinfo -display "$x_display" >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "Xvfb does not answer on $x_display: $(cat "$work/xvfb.log")"
  fi
  # Xvfb writes its display number once it takes clients.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  x_display=":$(head -n1 "$work/display")"
}

# start_x [WIDTHxHEIGHT]: the X server, made the program's display.
start_x() {
  start_xvfb "$@"
  export DISPLAY="$x_display" QT_QPA_PLATFORM=xcb
}

# use_disk_audio [input raw]: SDL's disk driver as the sound card; what is
# played goes to $work/out.raw, what is recorded comes from the input (if given).
use_disk_audio() {
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
  if [ $# -gt 0 ]; then export SDL_DISKAUDIOFILEIN="$1"; fi
}

# write_settings <printf format> [args...]: the program's jov.ini, before it starts.
write_settings() {
  mkdir -p "$(dirname "$settings")"
  # shellcheck disable=SC2059  # the format is the caller's
  printf "$@" >"$settings"
}

# ---- the program and its window ---------------------------------------------

rack_folder="."  # where the program starts
rack_scale=1     # its QT_SCALE_FACTOR
window=""

# start_rack [args...]: the program, started in $rack_folder at $rack_scale,
# its output added to $work/rack.log; returns once its window shows, with
# $window, the window's X Y WIDTH HEIGHT, and the client area's origin
# $left $top inside the one-pixel border.
start_rack() {
  if [ "$rack_scale" = 1 ]; then
    (cd "$rack_folder" && exec "$program" "$@") >>"$work/rack.log" 2>&1 &
  else
    (cd "$rack_folder" && QT_SCALE_FACTOR="$rack_scale" exec "$program" "$@") >>"$work/rack.log" 2>&1 &
  fi
  rack_pid=$!
  window=""
  for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --name '^JOV300 Sound Utility$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled JOV300 Sound Utility"
  window_geometry
}

# window_geometry: X Y WIDTH HEIGHT and $left $top of $window as it is now.
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  left=$((X + rack_scale))
  top=$((Y + rack_scale))
}

# wait_rack_end <message> [message on an error]: the program ends within 20
# seconds, or the test fails with the message; so does an exit status not 0.
wait_rack_end() {
  for _ in $(seq 200); do kill -0 "$rack_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$rack_pid" 2>/dev/null; then fail "$1"; fi
  local code=0
  wait "$rack_pid" || code=$?
  rack_pid=""
  [ "$code" = 0 ] || fail "${2:-the program ended with an error} (status $code)"
}

# stop_rack [message]: Alt+F4, and the program ends as wait_rack_end says.
stop_rack() {
  xdotool key alt+F4
  wait_rack_end "${1:-Alt+F4 did not close the program}"
}

# ---- windows by title and dialog units ---------------------------------------

# wait_for_window <title>: $found_window, once a window of exactly that title
# shows (10 seconds at the most).
wait_for_window() {
  found_window=""
  for _ in $(seq 100); do
    found_window="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
    [ -n "$found_window" ] && return 0
    sleep 0.1
  done
  fail "no window titled $1"
}

# wait_window_gone <title>: no window of that title shows any more.
wait_window_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the window $1 stays open"
}

# find_dialog <title> <width> <height>: the dialog of that title, whose
# template is width x height dialog units; $dialog, and its place and size
# in pixels $dx $dy $dw $dh, taken once it has settled.
find_dialog() {
  wait_for_window "$1"
  dialog="$found_window"
  du_w=$2 du_h=$3
  sleep 0.5
  # shellcheck disable=SC2034  # all that getwindowgeometry sets stays here
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  dx=$X dy=$Y dw=$WIDTH dh=$HEIGHT
}

# du_at <x> <y>: the screen point of the dialog at those dialog units.
du_at() { echo "$((dx + $1 * dw / du_w)) $((dy + $2 * dh / du_h))"; }

# du_click <x> <y>: a click there, and a moment for the dialog to answer.
du_click() {
  xdotool mousemove $(du_at "$1" "$2") click 1
  sleep 0.3
}

# ---- clicks and screenshots ------------------------------------------------

panel_top=0  # the client y where the script's panel starts

# at <x> <y>: the screen point of client pixel (x, panel_top + y) at $rack_scale.
at() { echo "$((left + $1 * rack_scale)) $((top + (panel_top + $2) * rack_scale))"; }

# click <x> <y>: a click there.
click() { xdotool mousemove $(at "$1" "$2") click 1; }

# client_box <width>x<height> <x> <y>: the geometry, for convert's -crop of a
# screenshot, of the client pixels of that size from (x, panel_top + y).
client_box() { echo "$1+$((left + $2 * rack_scale))+$((top + (panel_top + $3) * rack_scale))"; }

# shot <name>: the whole screen as $shots/<name>.png, which is then $last_shot.
shot() {
  last_shot="$shots/$1.png"
  import -window root "$last_shot"
}

# shot_until <name> <tries> <check...>: shots <name>-1, <name>-2, ... 0.2 s
# apart until the check (a command, run after each shot) holds; status 1 when
# it never did.
shot_until() {
  local name="$1" tries="$2" n
  shift 2
  for n in $(seq "$tries"); do
    shot "$name-$n"
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# differs <x> <y> <bitmap>: how many pixels of $last_shot at client (x,
# panel_top + y) differ from the bitmap (0: it is drawn there).
differs() {
  local size
  size="$(identify -format '%wx%h' "$3")"
  convert "$last_shot" -crop "$(client_box "$size" "$1" "$2")" +repage "$work/piece.png"
  compare -metric AE "$work/piece.png" "$3" null: 2>&1 || true
}

# ---- the CD panel's LED -----------------------------------------------------

cd_top=320  # all panels shown: the CD panel starts 320 pixels down the client area
declare -A led_figures=()

# learn_led_digits <resources/bitmaps>: the LED's faces (989 the dash, 990..999 the digits).
learn_led_digits() {
  local id
  for id in 989 990 991 992 993 994 995 996 997 998 999; do
    if [ "$id" = 989 ]; then led_figures[$(pixels "$1/$id.png")]=-; else led_figures[$(pixels "$1/$id.png")]=$((id - 990)); fi
  done
}
# pixels <picture>: a digest of its pixels alone.
pixels() { convert "$1" -depth 8 rgb:- | md5sum | cut -c1-32; }

# led: what the CD LED shows in $last_shot, "01 00:02" ("?" for a place no face matches).
led() {
  local panel_top=$cd_top x out=""
  for x in 96 116 147 167 201 221; do
    convert "$last_shot" -crop "$(client_box 16x23 "$x" 47)" +repage "$work/place.png"
    out="$out${led_figures[$(pixels "$work/place.png")]:-?}"
  done
  echo "${out:0:2} ${out:2:2}:${out:4:2}"
}

# ---- what SDL's disk output holds -------------------------------------------

# output_bytes: the size of the output so far.
output_bytes() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }

# above <a> <b>: a > b, as numbers.
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# level <freq> <from byte>: the tone's amplitude in the last second of the output.
level() { "$sound" level "$SDL_DISKAUDIOFILE" "$1" "$2"; }

# heard <name> <freq> <from byte>: the tone is there, or the test fails.
heard() {
  local l
  l="$(level "$2" "$3")"
  above "$l" 0.05 || fail "$1: the $2 Hz tone is not heard (level $l)"
}

# quiet <name> <freq> <from byte>: the tone is not there, or the test fails.
quiet() {
  local l
  l="$(level "$2" "$3")"
  above 0.005 "$l" || fail "$1: the $2 Hz tone is still heard (level $l)"
}

# tone_now: the track of the generated disc sounding in the last 0.3 s.
tone_now() {
  local frames
  frames="$("$sound" frames "$SDL_DISKAUDIOFILE")"
  "$sound" track "$SDL_DISKAUDIOFILE" $((frames > 13230 ? frames - 13230 : 0)) 13230
}

# ---- a sound server of the test's own -----------------------------------------

# start_sound_server: a private pulseaudio in $work/pulse with a null sink
# "testsink" (played to, its volume read) and a 440 Hz sine source
# "testsine" (recorded from), both the defaults. The program is pointed at it
# through PULSE_SERVER and talks to it as to a desktop's server: SDL's driver
# is no longer chosen for it.
start_sound_server() {
  local dir="$work/pulse"
  mkdir -p "$dir/run" "$dir/home" "$dir/state"
  chmod 700 "$dir/run"
  cat >"$dir/default.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
load-module module-null-sink sink_name=testsink rate=44100
load-module module-sine-source source_name=testsine frequency=440 rate=44100
set-default-sink testsink
set-default-source testsine
PA
  XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home" PULSE_STATE_PATH="$dir/state" DBUS_SESSION_BUS_ADDRESS=disabled: \
    pulseaudio -n -F "$dir/default.pa" --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --disable-shm=yes --log-target=stderr >"$dir/server.log" 2>&1 &
  sound_server_pid=$!
  export PULSE_SERVER="unix:$dir/native"
  unset SDL_AUDIODRIVER
  show_on_fail "sound server" "$dir/server.log"
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "the test's sound server does not answer"
}

# the_programs_streams <sink-inputs|source-outputs>: pactl's blocks of the program's streams.
the_programs_streams() {
  pactl list "$1" 2>/dev/null | awk -v RS= '/application.name = "JOV300 Sound Utility"/'
}

# sink_volume: the test sink's volume, in the server's units (65536 is 100 %), of its first channel.
sink_volume() { pactl get-sink-volume testsink | awk '/Volume:/ { print $3; exit }'; }

# hear_sink <seconds> <file>: what the test sink plays, as another client records it (raw float, stereo, 44.1 kHz).
hear_sink() {
  timeout "$1" parec --latency-msec=20 --raw --format=float32le --channels=2 --rate=44100 -d testsink.monitor >"$2" || true
}
