#!/usr/bin/env bash
# Builds everything and starts the desktop program from build/, where it
# finds the stand-in server's sidecar in build/resources/sidecar.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: starting the program under a virtual display (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1600x1000x24" ./build/kavelund-desktop
fi
exec ./build/kavelund-desktop
