#!/usr/bin/env bash
# Runs a command on the current display, or under a virtual one (Xvfb) when
# there is none, and says so.
set -euo pipefail
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$@"
fi
echo "No display found: running $(basename "$1") under a virtual display (Xvfb)."
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
