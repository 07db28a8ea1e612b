#!/usr/bin/env bash
# Installs every Debian package the toolkit, its tests, benchmarks and Python
# module need. Packages already present are skipped, and when all are there
# it prints nothing; otherwise it names the missing ones and shows apt's own
# progress. sudo is used only when not running as root.
#   bash scripts/install-deps.sh [--with-dialogs]
# --with-dialogs adds zenity, the desktop's dialog program, which the SDL2
# backend runs only to show open, save, folder and colour panels. It brings a
# web engine with it (about 140 packages, 0.35 GB); without it everything
# builds, every test passes (they use a stand-in) and the examples run; a
# panel asked for logs that zenity does not run and ends with nothing chosen.
set -euo pipefail

with_dialogs=0
for argument in "$@"; do
  case "$argument" in
    --with-dialogs) with_dialogs=1 ;;
    *) echo "install-deps: unknown option $argument (the only one is --with-dialogs)" >&2; exit 2 ;;
  esac
done

packages=(
  g++ cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libpng-dev zlib1g-dev libbz2-dev
  libpugixml-dev libmuparser-dev libexpat1-dev
  libsdl2-dev libegl-dev libgl-dev libopengl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  xvfb xauth fonts-dejavu-core
  libboost-python-dev python3 python3-dev python3-pytest
)
if [ "$with_dialogs" -eq 1 ]; then
  packages+=(zenity)
fi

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
echo "install-deps: on a fresh machine that is about 300 packages and 0.9 GB once installed (compilers, Mesa with LLVM, Boost); it takes a few minutes."
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
echo "install-deps: done."
