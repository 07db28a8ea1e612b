#!/usr/bin/env bash
# Installs the dependencies, builds the example application (Release, in
# build-release/) and runs it. With a display the window opens and the
# example runs until it is closed (or Esc). Without one ($DISPLAY and
# $WAYLAND_DISPLAY empty) it runs under Xvfb with the SDL2 backend, saves a
# screenshot and prints where (VELTOUI_SCREENSHOT chooses the file).
# Arguments are passed to the example (see build-release/examples/veltoui_example --help);
# --page <layer> opens it on a page of its page row (and takes the screenshot
# of that page).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

jobs=${VELTO_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTO_BUILD_TESTS=OFF -DVELTO_BUILD_BENCH=OFF \
  -DVELTO_WARNINGS_AS_ERRORS="${VELTO_WARNINGS_AS_ERRORS:-OFF}"
cmake --build build-release -j "$jobs" --target veltoui_example

example=build-release/examples/veltoui_example
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$example" "$@"
fi

shot=${VELTOUI_SCREENSHOT:-$root/build-release/example-screenshot.png}
echo "No display: running the example under Xvfb and saving a screenshot."
# The example prints "Screenshot saved to <file>" once the file is written.
VELTOUI_PLATFORM=sdl2 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$example" --screenshot "$shot" "$@"
