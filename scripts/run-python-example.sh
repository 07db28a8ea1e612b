#!/usr/bin/env bash
# Installs the dependencies, builds the pyveltoui module and the example
# application's data (Release, in build-release/) and runs the Python
# example (examples/python/veltoui_example.py). With a display its window
# opens and runs until Quit (or Esc). Without one ($DISPLAY and
# $WAYLAND_DISPLAY empty) it runs headless, saves a screenshot and prints
# where (VELTOUI_SCREENSHOT chooses the file). Arguments are passed to the
# script (see its --help).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

jobs=${VELTO_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTO_BUILD_TESTS=OFF -DVELTO_BUILD_BENCH=OFF \
  -DVELTO_WARNINGS_AS_ERRORS="${VELTO_WARNINGS_AS_ERRORS:-OFF}"
cmake --build build-release -j "$jobs" --target pyveltoui pyveltoui_headless veltoui_example_data

export PYTHONPATH="$root/build-release/python${PYTHONPATH:+:$PYTHONPATH}"
python=$(sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' build-release/CMakeCache.txt)
example=examples/python/veltoui_example.py
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$python" "$example" "$@"
fi

shot=${VELTOUI_SCREENSHOT:-$root/build-release/python-example-screenshot.png}
echo "No display: running the Python example headless and saving a screenshot."
# The script prints "Screenshot saved to <file>" once the file is written.
VELTOUI_PLATFORM=headless "$python" "$example" --screenshot "$shot" "$@"
