#!/usr/bin/env bash
# Installs what Torvane needs, builds it and starts it on the current display.
# Extra arguments go to CMake, e.g. -DTORVANE_SITE_ADDRESS=https://example.com
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_TESTS=OFF "$@"
cmake --build build/release -j "$(nproc)" --target torvane
exec build/release/app/torvane
