#!/usr/bin/env bash
# Builds everything and runs every test: the unit and host-level tests, and the concurrency tests
# again under ThreadSanitizer in a second build folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builds="${PULVEX_BUILD_ROOT:-$root/build}"
jobs="$(nproc)"

"$root/tools/install-deps.sh" test

echo "== ThreadSanitizer build"
cmake -S "$root" -B "$builds/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULVEX_SANITIZE=thread \
      -DPULVEX_HOST_TESTS=OFF -DPULVEX_BUILD_BENCHMARKS=OFF
cmake --build "$builds/tsan" --target pulvex_tests -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    "$builds/tsan/tests/pulvex_tests" --gtest_filter='AnalysisFifo*:BlockProcessing*'

echo "== Release build"
cmake -S "$root" -B "$builds/test" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$builds/test" -j "$jobs"
ctest --test-dir "$builds/test" --output-on-failure -j "$jobs"
