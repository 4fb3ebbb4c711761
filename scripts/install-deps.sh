#!/usr/bin/env bash
# Installs the Debian 12 packages Torvane needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libpng-dev libcairo2-dev libpango1.0-dev
  libgtest-dev googletest
  fonts-arphic-uming fonts-noto-cjk fonts-dejavu-core
)
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb x11-xkb-utils openbox xdotool x11-utils imagemagick python3
             dpkg-dev desktop-file-utils appstream
             dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0 weston)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
