#!/usr/bin/env bash
# Installs the dependencies, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/, and runs every test suite
# (ctest: the GoogleTest programs, the hello example and the docs check).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTO_SANITIZE=ON \
  -DVELTO_WARNINGS_AS_ERRORS="${VELTO_WARNINGS_AS_ERRORS:-OFF}"
cmake --build build-asan -j "$jobs"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_init_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Each GoogleTest program also writes an XML report, so that the run ends
# with how many cases passed in each program (ctest counts programs only);
# a failing case is named in ctest's output and again in the summary.
results=build-asan/test-results
rm -rf "$results"
status=0
# The example's cases are ctest entries of their own (example.<case>), so
# they run side by side and each is reported as it ends; while all that run
# are slow, ctest-progress.py says every half minute which they are.
GTEST_OUTPUT="xml:$PWD/$results/" python3 scripts/ctest-progress.py -- \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=$?
python3 scripts/test-summary.py "$results" || true
exit "$status"
