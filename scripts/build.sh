#!/usr/bin/env bash
# Configures and builds everything into build/: the web interface (npm ci +
# vite build), the embedded asset table, the desktop program, the stand-in
# server's sidecar (build/resources/sidecar) and the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KAV_JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j "$jobs"
