#!/usr/bin/env bash
# Installs what the build and the tests need, builds Torvane, and runs every
# test: the unit suite and the end-to-end tests (which start their own Xvfb
# and window manager), then the unit suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Windows program cross-built with
# mingw-w64, with its unit suite and end-to-end tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --test --windows

jobs=$(nproc)
site=http://127.0.0.1:38517

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_SITE_ADDRESS="$site"
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j 1

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVANE_SANITIZE=ON -DTORVANE_GTK=OFF
cmake --build build/sanitize -j "$jobs" --target unit_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -L unit -j "$jobs"

cmake -S . -B build/win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DTORVANE_SITE_ADDRESS="$site"
cmake --build build/win64 -j "$jobs" --target unit_tests torvane
ctest --test-dir build/win64 --output-on-failure -j 1
