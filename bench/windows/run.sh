#!/usr/bin/env bash
# Windows figures beside the Linux ones: the stripped size of the Windows
# program (the core without the window) and of the Linux program, and the
# supervisor's spawn -> healthy -> ready under Wine with the fake server.
# Needs scripts/build.sh and scripts/build-windows.sh first.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${KAV_JOBS:-$(nproc)}
cmake --build build/windows -j "$jobs" --target windows_boot_bench kavelund-desktop >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
x86_64-w64-mingw32-strip -o "$tmp/kavelund-desktop.exe" build/windows/kavelund-desktop.exe
strip -o "$tmp/kavelund-desktop" build/kavelund-desktop
size() { stat -c %s "$1" | awk '{ printf "%.2f MB (%d bytes)", $1 / 1048576, $1 }'; }
echo "stripped Windows program (core, asset table, no window): $(size "$tmp/kavelund-desktop.exe")"
echo "stripped Linux program (with the GTK window layer):      $(size "$tmp/kavelund-desktop")"
build/windows/wine-run.sh build/windows/bench/windows/windows_boot_bench.exe
