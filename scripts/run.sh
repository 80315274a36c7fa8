#!/usr/bin/env bash
# Builds everything and starts the desktop program from build/, where it
# finds the stand-in server's sidecar in build/resources/sidecar.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

exec scripts/with-display.sh ./build/kavelund-desktop
