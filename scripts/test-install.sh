#!/usr/bin/env bash
# Installs the toolkit from a build folder into a scratch prefix and builds
# the installed examples/hello against it twice, as an application would:
# with CMake's find_package(VeltoUI), and with a plain compiler command and
# pkg-config. Each program is then run without a display and its
# screenshot checked (scripts/check-hello.py).
#   bash scripts/test-install.sh [build folder]   (default build-release,
#   which scripts/run-example.sh makes; the library is built if needed)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build-release}
prefix=$root/$build/install-test

cmake --build "$build" --target VeltoUI
rm -rf "$prefix" "$build/hello-cmake" "$build/hello-pkgconfig"
cmake --install "$build" --prefix "$prefix" >/dev/null
hello_src=$prefix/share/VeltoUI/examples/hello

echo "== hello with find_package(VeltoUI)"
# The application's own build warns as ours does (as errors when
# VELTO_WARNINGS_AS_ERRORS is on): the installed headers must not warn.
warning_flags="-Wall -Wextra"
case "${VELTO_WARNINGS_AS_ERRORS:-OFF}" in ON|on|1|TRUE|true) warning_flags="$warning_flags -Werror";; esac
cmake -S "$hello_src" -B "$build/hello-cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$warning_flags" >/dev/null
cmake --build "$build/hello-cmake"
python3 scripts/check-hello.py "$build/hello-cmake/hello"

echo "== hello with pkg-config"
out=$build/hello-pkgconfig
mkdir -p "$out"
cp -r "$hello_src/data/." "$out/"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
# shellcheck disable=SC2046,SC2086 # pkg-config's output and the flags are lists of words
g++ -O1 $warning_flags -o "$out/hello" "$hello_src/hello.cpp" "$hello_src/HelloHeadless.cpp" \
  $(pkg-config --cflags --libs veltoui) -Wl,-rpath,"$prefix/lib"
python3 scripts/check-hello.py "$out/hello"
