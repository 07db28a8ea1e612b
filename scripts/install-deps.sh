#!/usr/bin/env bash
# Installs every Debian package the toolkit, its tests, benchmarks and Python
# module need. Packages already present are skipped, and when all are there
# it prints nothing; otherwise it names the missing ones and shows apt's own
# progress. sudo is used only when not running as root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libpng-dev zlib1g-dev libbz2-dev
  libpugixml-dev libmuparser-dev libexpat1-dev
  libsdl2-dev libegl-dev libgl-dev libopengl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  xvfb xauth zenity fonts-dejavu-core
  libboost-python-dev python3 python3-dev python3-pytest
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${#missing[@]} missing Debian package(s) with apt-get:"
echo "  ${missing[*]}"
echo "install-deps: on a fresh machine that is about 1.7 GB once installed (compilers, Mesa with LLVM, Boost); it takes a few minutes."
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
echo "install-deps: done."
