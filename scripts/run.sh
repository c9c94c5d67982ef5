#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what the program needs, builds the programs only (no tests) and
# starts the rack.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
display=1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  display=0
fi
if [ "$display" = 1 ]; then
  bash "$here/scripts/install-deps.sh"
else
  bash "$here/scripts/install-deps.sh" --virtual-screen
fi
# A user's build: a newer compiler's new warning must not stop it.
bash "$here/scripts/build.sh" "$here/build" -DBUILD_TESTING=OFF -DJOV_WERROR=OFF
if [ "$display" = 0 ]; then
  echo "No display found: starting on a virtual screen (Xvfb)." >&2
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$here/build/shell/jov300"
fi
exec "$here/build/shell/jov300"
