#!/usr/bin/env bash
# Builds with ThreadSanitizer in build-tsan/ and runs the platform layer's
# tests, among them those of its threaded parts: display links, tasks posted
# to the main thread, GL context locks, input injected from other threads and
# windows closed while frames run (ThreadStress), then the host layer's
# (frames of framework windows with input and a window closing, quitting from
# the frame thread), and the histogram whose series another thread adds and
# clears while frames draw. Reports from inside Mesa
# are suppressed (tests/tsan.supp); any other report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTO_SANITIZE_THREAD=ON -DVELTO_BUILD_BENCH=OFF \
  -DVELTO_WARNINGS_AS_ERRORS="${VELTO_WARNINGS_AS_ERRORS:-OFF}"
cmake --build build-tsan -j "$jobs" --target test_platform test_osx test_standardui

export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export LIBGL_ALWAYS_SOFTWARE=1
export VELTOUI_USER_DIR="$PWD/build-tsan/user_tsan"
./build-tsan/tests/test_platform
./build-tsan/tests/test_osx
./build-tsan/tests/test_standardui --gtest_filter='HistogramTest.SeriesChangeOnAnotherThreadWhileFramesDraw'
