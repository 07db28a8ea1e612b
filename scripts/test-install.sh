#!/usr/bin/env bash
# Installs the toolkit from a build folder into a scratch prefix and builds
# the installed examples/hello against it twice, as an application would:
# with CMake's find_package(VeltoUI), and with a plain compiler command and
# pkg-config. Each program is then run without a display and its
# screenshot checked (scripts/check-hello.py). Last, the installed Python
# module is imported from the prefix and opens a window headless.
#   bash scripts/test-install.sh [build folder]   (default build-release,
#   which scripts/run-example.sh makes; the library is built if needed)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build-release}
prefix=$root/$build/install-test

targets=(VeltoUI)
if grep -q '^VELTO_BUILD_PYTHON:BOOL=ON' "$build/CMakeCache.txt"; then
  targets+=(pyveltoui pyveltoui_headless)
fi
cmake --build "$build" --target "${targets[@]}"
rm -rf "$prefix" "$build/hello-cmake" "$build/hello-pkgconfig"
cmake --install "$build" --prefix "$prefix" >/dev/null
hello_src=$prefix/share/VeltoUI/examples/hello

echo "== hello with find_package(VeltoUI)"
cmake -S "$hello_src" -B "$build/hello-cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$build/hello-cmake"
python3 scripts/check-hello.py "$build/hello-cmake/hello"

echo "== hello with pkg-config"
out=$build/hello-pkgconfig
mkdir -p "$out"
cp -r "$hello_src/data/." "$out/"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
# shellcheck disable=SC2046 # pkg-config's output is a list of words
g++ -O1 -o "$out/hello" "$hello_src/hello.cpp" "$hello_src/HelloHeadless.cpp" \
  $(pkg-config --cflags --libs veltoui) -Wl,-rpath,"$prefix/lib"
python3 scripts/check-hello.py "$out/hello"

if [ "${#targets[@]}" -gt 1 ]; then
  echo "== the Python module, installed"
  python=$(sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")
  module=$(find "$prefix/lib" -name 'pyveltoui.cpython-*.so' | head -n 1)
  [ -n "$module" ] || { echo "test-install: cmake --install put no pyveltoui module under $prefix/lib" >&2; exit 1; }
  PYTHONPATH=$(dirname "$module") VELTOUI_PLATFORM=headless VELTOUI_HEADLESS_FRAMES=3 \
    VELTOUI_USER_DIR="$build/install-test-user" "$python" -c "
import pyveltoui, sys
assert pyveltoui.__file__.startswith('$prefix/'), pyveltoui.__file__
pyveltoui.initialize(None)
pyveltoui.create_window(None)
print('pyveltoui imported from', pyveltoui.__file__)"
fi
