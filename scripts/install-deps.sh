#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Idempotent and non-interactive: only what is missing is installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build clang libclang-rt-dev clang-format
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libsdl2-dev libsndfile1-dev libsoxr-dev libfluidsynth-dev libcdio-dev libasound2-dev libmpg123-dev libglib2.0-dev libebur128-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fontconfig timgm6mb-soundfont
  fluid-soundfont-gm                        # the recommended General MIDI set (README.md says why)
  xvfb xauth x11-utils imagemagick xdotool
  qt6-wayland                               # the rack as a native Wayland client
  desktop-file-utils appstream groff-base   # checks of the installed desktop files and manual pages
  weston                                    # the compositor of the Wayland end-to-end test
  dbus-daemon                               # dbus-run-session and dbus-send: the media controls' tests
  libpulse-dev                              # the sound server's client: output, capture and the system mixer
  pulseaudio pulseaudio-utils               # the tests' own sound server and pactl to read it
  alsa-utils                                # amixer: the tests read the test card's mixer with it
  at-spi2-core python3-pyatspi              # the accessibility bus and a screen reader's view of the rack
)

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
