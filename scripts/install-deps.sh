#!/usr/bin/env bash
# Installs the Debian 12 packages Torvane needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
#   --test     what the tests need beyond the build (Xvfb, a window manager...)
#   --windows  the cross build for Windows and Wine to run it: mingw-w64 with
#              POSIX threads, zlib for the program's PNG codec and the
#              tests' PNG writer, Wine with its own fonts, and xdg-utils,
#              through which Wine hands addresses to the desktop's browser;
#              NSIS and icoutils for the setup program, and the zh_CN.UTF-8
#              locale, under which Wine speaks Chinese to it
set -euo pipefail

chinese_locale=
packages=(
  build-essential cmake ninja-build pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libpng-dev zlib1g-dev libcairo2-dev libpango1.0-dev libxdamage-dev
  libgtest-dev googletest
  fonts-arphic-uming fonts-noto-cjk fonts-dejavu-core
  # The web content's sandbox: WebKit runs each web process under bubblewrap,
  # its D-Bus traffic through the proxy.
  bubblewrap xdg-dbus-proxy
)
for flag in "$@"; do
  case "$flag" in
    --test)
      packages+=(xvfb x11-xkb-utils openbox xdotool x11-utils imagemagick python3 openssl xclip
                 dpkg-dev desktop-file-utils appstream dbus-daemon ibus ibus-gtk3 ibus-libpinyin
                 dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0 weston)
      # The fuzz targets: clang with libFuzzer and the sanitizers' runtimes.
      packages+=(clang-14 libclang-rt-14-dev)
      # The layout lint (.clang-format).
      packages+=(clang-format) ;;
    --windows)
      packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine wine64 fonts-wine xdg-utils
                 nsis icoutils locales)
      chinese_locale=1 ;;
    *) echo "install-deps.sh: unknown option $flag" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ -n "$chinese_locale" ] && ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi
