#!/usr/bin/env bash
# Sets up, builds and runs every test. TD_BUILD_DIR and TD_CMAKE_FLAGS select another build.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
build=${TD_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TD_CMAKE_FLAGS:-} >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
