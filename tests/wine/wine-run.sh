#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix, for the tests of the
# Windows build:  wine-run.sh <prefix> <program.exe> [arguments...]
#
# The prefix is made once (wineboot -i, about 20 s) and shared by every test
# that names it; a lock keeps two tests from making it at once. Wine's debug
# output is off, and so is its HTML engine (Wine brings none here, and the
# program is to find that out for itself), and so is its menu builder,
# which would write desktop entries. The forms' Chinese face (SimSun,
# 宋体) is not part of Wine, so the prefix maps it to AR PL UMing, a Song face
# of the same build that Debian packages. The caret does not blink, so that a
# screenshot never falls between two blinks.
set -euo pipefail

prefix=$(realpath -m "$1")
shift

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64

if [ ! -f "$prefix/.torvane-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.torvane-ready" ]; then
    # No display while the prefix is made: nothing shows, nothing waits.
    DISPLAY= "$wine" wineboot -i >/dev/null 2>&1
    settings=$(mktemp --suffix=.reg)
    {
      printf 'Windows Registry Editor Version 5.00\r\n\r\n'
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
      for face in SimSun 宋体 NSimSun 新宋体; do
        printf '"%s"="AR PL UMing CN"\r\n' "$face"
      done
      printf '\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"CursorBlinkRate"="-1"\r\n'
    } | iconv -f UTF-8 -t UTF-16 >"$settings"
    DISPLAY= "$wine" regedit /S "Z:${settings//\//\\}" >/dev/null 2>&1
    rm -f "$settings"
    wineserver -w
    touch "$prefix/.torvane-ready"
  fi
  exec 9>&-
fi

exec "$wine" "$@"
