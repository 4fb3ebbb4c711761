#!/usr/bin/env bash
# Installs what the build and the tests need, builds Torvane in build/test, and
# runs every test: the unit suite and the end-to-end tests (which start their
# own Xvfb, window manager and page server on a free port), then the unit
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer in
# build/sanitize. It leaves build/release, which scripts/run.sh uses, alone.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --test

jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure --no-tests=error -j 1

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVANE_SANITIZE=ON -DTORVANE_GTK=OFF
cmake --build build/sanitize -j "$jobs" --target unit_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure --no-tests=error -L unit -j "$jobs"
