#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; skips what is there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libpugixml-dev rapidjson-dev libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev libstb-dev
  libboost-dev libpq-dev libhiredis-dev postgresql redis-server
  libpng-dev libturbojpeg0-dev clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri
  libgtest-dev googletest libgmock-dev libbenchmark-dev
  librsvg2-bin pngquant fonts-dejavu-core fonts-comfortaa sox lame
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
