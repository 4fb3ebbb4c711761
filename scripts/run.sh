#!/usr/bin/env bash
# Installs what Torvane needs, builds it in build/release and starts it on the
# current display. Extra arguments go to CMake, e.g.
# -DTORVANE_SITE_ADDRESS=https://example.com; without one the program gets the
# default site, whatever an earlier configuration of build/release chose. The
# tests (scripts/test.sh) build elsewhere and never change what this starts.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# -U first: a site given among the arguments follows it and wins.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_TESTS=OFF -UTORVANE_SITE_ADDRESS "$@"
cmake --build build/release -j "$(nproc)" --target torvane
exec build/release/app/torvane
