#!/usr/bin/env bash
# Builds everything and runs every test:
#   1. Release build: unit tests, host-level tests (the built VST3 loaded as a host loads it) and
#      the real-time safety test;
#   2. ThreadSanitizer build: the analysis feed and block processing tests, and windows opened and
#      closed while audio runs;
#   3. AddressSanitizer + UndefinedBehaviorSanitizer build (clang): the whole suite again, and each
#      fuzzer for PULVEX_FUZZ_SECONDS (default 60);
#   4. Windows x64 cross build: the module checked as Windows sees it, and the unit and host-level
#      tests run under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builds="${PULVEX_BUILD_ROOT:-$root/build}"
jobs="$(nproc)"
fuzz_seconds="${PULVEX_FUZZ_SECONDS:-60}"

"$root/tools/install-deps.sh" test

# The host-level window test opens real windows: give it a virtual display when there is none.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

echo "== Release build"
cmake -S "$root" -B "$builds/test" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$builds/test" -j "$jobs"
ctest --test-dir "$builds/test" --output-on-failure -j "$jobs"

echo "== ThreadSanitizer build"
cmake -S "$root" -B "$builds/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULVEX_SANITIZE=thread \
      -DPULVEX_HOST_TESTS=OFF -DPULVEX_BUILD_BENCHMARKS=OFF
cmake --build "$builds/tsan" --target pulvex_tests pulvex_editor_tests -j "$jobs"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$builds/tsan/tests/pulvex_tests" --gtest_filter='AnalysisFifo*:BlockProcessing*:ProcessorState.RestoreAndSaveOnTwoThreads'
"$builds/tsan/tests/pulvex_editor_tests" --gtest_filter='EditorTest.OpensAndClosesWhileAudioRuns'
unset TSAN_OPTIONS

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build, with fuzzers"
cmake -S "$root" -B "$builds/asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DPULVEX_SANITIZE=address -DPULVEX_FUZZING=ON -DPULVEX_FUZZ_SECONDS="$fuzz_seconds" \
      -DPULVEX_BUILD_BENCHMARKS=OFF
cmake --build "$builds/asan" -j "$jobs"
ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
    ctest --test-dir "$builds/asan" --output-on-failure -j "$jobs"

echo "== Windows x64 build under Wine"
"$root/tools/build-windows.sh" test
