#!/usr/bin/env bash
# Cross-builds the program's core for 64-bit Windows (mingw-w64, POSIX threads)
# into build/windows: the OS layer, supervisor, shell commands, permission set,
# single instance and the asset table, with their tests, which run under Wine
# (ctest --test-dir build/windows). Needs the host build (scripts/build.sh)
# for the asset embedding tool, web/dist and the HTTPS test servers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KAV_JOBS:-$(nproc)}
tool=build/tools/embed_assets/kav_embed_assets
tls_servers=build/tests/native/os/kav_tls_test_servers
[[ -x $tool && -x $tls_servers ]] || cmake --build build --target kav_embed_assets kav_tls_test_servers -j "$jobs"
cmake -S . -B build/windows -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake \
  -DKAV_HOST_EMBED_ASSETS="$PWD/$tool" -DKAV_HOST_TLS_SERVERS="$PWD/$tls_servers" "$@" >/dev/null
cmake --build build/windows -j "$jobs"
