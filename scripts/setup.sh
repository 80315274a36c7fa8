#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for building and testing.
# Safe to run again: it only installs packages that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libayatana-appindicator3-dev
  libbrotli-dev nlohmann-json3-dev libfmt-dev libboost1.81-dev libssl-dev
  libgtest-dev libgmock-dev
  openjdk-17-jdk-headless
  python3 xvfb xauth xdotool x11-utils imagemagick trayer dbus
  chromium clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix mingw-w64 wine64 googletest
  # The page's emoji (the storage panel's ✅ and ❌ among them) are empty boxes without it.
  fonts-noto-color-emoji
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if ! command -v node >/dev/null || (( $(node -p 'process.versions.node.split(".")[0]') < 20 )); then
  echo "Node.js 20 or newer is required (found: $(node --version 2>/dev/null || echo none))." >&2
  exit 1
fi
