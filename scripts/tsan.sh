#!/usr/bin/env bash
# Builds with ThreadSanitizer in build-tsan/ and runs the platform layer's
# tests, among them those of its threaded parts: display links, tasks posted
# to the main thread, GL context locks, input injected from other threads and
# windows closed while frames run (ThreadStress), then the host layer's
# (frames of framework windows with input and a window closing, quitting from
# the frame thread), and the histogram whose series another thread adds and
# clears while frames draw. Reports from inside Mesa
# are suppressed (tests/tsan.supp); any other report fails the run.
#
# Each step writes its output to build-tsan/logs/<step>.log and prints one
# line; a step that fails prints its log (the build's errors, the failed
# cases and any ThreadSanitizer report) and ends the run with its status.
set -euo pipefail
cd "$(dirname "$0")/.."

logs=build-tsan/logs
mkdir -p "$logs"

# step <name> <command...>: runs the command with its output in the step's
# log; says "ok" with the test program's verdict line, or prints the log.
step() {
  local name=$1
  shift
  local log=$logs/$name.log
  local status=0
  "$@" > "$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    local verdict
    verdict=$(grep -E '^\[  PASSED  \]' "$log" | tail -n 1 || true)
    echo "tsan: ok   $name${verdict:+: $verdict}"
    return 0
  fi
  echo "tsan: FAIL $name (exit status $status); its output ($log):"
  cat "$log"
  exit "$status"
}

jobs=$(nproc 2>/dev/null || echo 2)
step configure cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTO_SANITIZE_THREAD=ON -DVELTO_BUILD_BENCH=OFF \
  -DVELTO_WARNINGS_AS_ERRORS="${VELTO_WARNINGS_AS_ERRORS:-OFF}"
step build cmake --build build-tsan -j "$jobs" --target test_platform test_osx test_standardui

export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export LIBGL_ALWAYS_SOFTWARE=1
export VELTOUI_USER_DIR="$PWD/build-tsan/user_tsan"
# --gtest_brief=1: only the failed cases and the totals.
step test_platform ./build-tsan/tests/test_platform --gtest_brief=1
step test_osx ./build-tsan/tests/test_osx --gtest_brief=1
step test_standardui ./build-tsan/tests/test_standardui --gtest_brief=1 --gtest_filter='HistogramTest.SeriesChangeOnAnotherThreadWhileFramesDraw'
