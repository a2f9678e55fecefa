#!/usr/bin/env bash
# Sets up, builds and starts the game. Without a display it runs headless and says so.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target game
exec ./build/app/game "$@"
