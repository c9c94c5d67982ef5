#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and running the program need,
# and with --test those the tests and benchmarks need as well; with
# --virtual-screen the X server that scripts/run.sh starts the rack on when
# there is no display. Idempotent and non-interactive: only what is missing
# is installed.
#   scripts/install-deps.sh [--test] [--virtual-screen]
set -euo pipefail

# To build the program and run it.
program_packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libsdl2-dev libsndfile1-dev libsoxr-dev libfluidsynth-dev libcdio-dev libasound2-dev libebur128-dev libdbus-1-dev
  fonts-liberation2 fontconfig timgm6mb-soundfont
  fluid-soundfont-gm                        # the recommended General MIDI set (README.md says why)
  qt6-wayland                               # the rack as a native Wayland client
  libpulse-dev                              # the sound server's client: output, capture and the system mixer
)

# A virtual screen for a machine without a display.
screen_packages=(
  xvfb xauth
)

# To build and run the tests and benchmarks, beside the program's.
test_packages=(
  clang libclang-rt-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  x11-utils imagemagick xdotool
  desktop-file-utils appstream groff-base   # checks of the installed desktop files and manual pages
  weston                                    # the compositor of the Wayland end-to-end test
  dbus-daemon                               # dbus-run-session and dbus-send: the media controls' tests
  pulseaudio pulseaudio-utils               # the tests' own sound server and pactl to read it
  alsa-utils                                # amixer: the tests read the test card's mixer with it
  at-spi2-core python3-pyatspi              # the accessibility bus and a screen reader's view of the rack
  fluidsynth gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-alsa
                                            # the benchmarks' measuring sticks (bench/compare_players.sh)
)

packages=("${program_packages[@]}")
for option in "$@"; do
  case "$option" in
    --test) packages+=("${screen_packages[@]}" "${test_packages[@]}") ;;
    --virtual-screen) packages+=("${screen_packages[@]}") ;;
    *)
      echo "usage: install-deps.sh [--test] [--virtual-screen]" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
