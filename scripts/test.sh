#!/usr/bin/env bash
# Installs what the build and the tests need, builds Torvane in build/test, and
# runs every test: the unit suite and the end-to-end tests (which start their
# own Xvfb, window manager and page server on a free port), then the unit
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer in
# build/sanitize, then each fuzz target for a bounded time in build/fuzz, and
# last the Windows program cross-built with mingw-w64 in build/win64, with its
# unit suite and end-to-end tests under Wine. It leaves build/release, which
# scripts/run.sh uses, alone.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --test --windows

jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure --no-tests=error -j 1

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVANE_SANITIZE=ON -DTORVANE_GTK=OFF
cmake --build build/sanitize -j "$jobs" --target unit_tests png_zlib_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure --no-tests=error -L unit -j "$jobs"

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DTORVANE_FUZZ=ON -DTORVANE_GTK=OFF -DTORVANE_TESTS=OFF
cmake --build build/fuzz -j "$jobs" --target fuzz_definitions fuzz_png fuzz_png_zlib fuzz_bitmap
ctest --test-dir build/fuzz --output-on-failure --no-tests=error -L fuzz

cmake -S . -B build/win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release
cmake --build build/win64 -j "$jobs" --target unit_tests msaa_client torvane torvane_testcopy \
  torvane_setup torvane_older_setup
ctest --test-dir build/win64 --output-on-failure --no-tests=error -j 1
