#!/usr/bin/env bash
# Builds everything and runs every test:
#   1. Release build: unit tests, host-level tests (the built VST3 loaded as a host loads it), the
#      renderer's tests and the real-time safety test; beside them, the tests in real hosts (jalv,
#      Ardour, Audacity, driven through their own windows), which mostly wait on the hosts. They run
#      before the sanitizer builds load the machine, as a host on a starved desktop loses its JACK
#      server now and then; one that fails is run again, up to three times in all;
#   2. ThreadSanitizer build: the analysis feed, block processing and state tests that run threads,
#      and windows opened and closed while audio runs;
#   3. AddressSanitizer + UndefinedBehaviorSanitizer build (clang): the whole suite again, and each
#      fuzzer for PULVEX_FUZZ_SECONDS (default 60) with the seed PULVEX_FUZZ_SEED (default: a new one
#      each run, printed, so that a failure can be replayed);
#   4. Windows x64 cross build: the module checked as Windows sees it, and the unit, renderer and
#      host-level tests run under Wine. It runs beside stages 2 and 3, so that each fills the other's
#      gaps (configuring, linking, single-threaded test runs, Wine starting); its log follows theirs.
#   5. Release packages, right after stage 4 and beside stages 2 and 3 too: the release command packs
#      what stages 1 and 4 built, the Debian package and tarball are checked (lintian, contents,
#      the unpacked plug-ins in the host-level tests), and the Windows installer is installed,
#      checked, installed again and removed under Wine.
# Every stage reports how long it took; the last lines sum the stages up with their results.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builds="${PULVEX_BUILD_ROOT:-$root/build}"
jobs="$(nproc)"
fuzz_seconds="${PULVEX_FUZZ_SECONDS:-60}"
fuzz_seed="${PULVEX_FUZZ_SEED:-$(( (RANDOM << 15 | RANDOM) + 1 ))}"
# The clang whose sanitizers and fuzzer the AddressSanitizer build uses (tools/install-deps.sh installs it).
source "$root/tools/clang-version.sh"

# Everything missing is installed first, in one go (it brings the virtual display); the host-level
# window tests open real windows, so the run gets a virtual display when there is none. It never
# resets: a display that resets whenever its last client leaves forgets the window-manager atoms
# the tests create, and may turn away a test that connects while it resets.
if [ -z "${DISPLAY:-}" ]; then
    started=$SECONDS
    "$root/tools/install-deps.sh" test windows release
    export PULVEX_DEPENDENCIES_SECONDS=$((SECONDS - started))
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$0" "$@"
fi

summary=()
stage_name=""
stage_started=0
run_started=$SECONDS
windows_pid=""
hosts_pid=""
hosts_log="$builds/real-hosts-stage.log"
windows_log="$builds/windows-stage.log"
windows_result="$builds/windows-stage.result"
packages_log="$builds/packages-stage.log"
packages_result="$builds/packages-stage.result"

begin_stage() {
    stage_name="$1"
    stage_started=$SECONDS
    echo "== $stage_name"
}

end_stage() {
    local seconds=$((SECONDS - stage_started))
    echo "== $stage_name: passed in $((seconds / 60)) min $((seconds % 60)) s"
    summary+=("$(printf '  %-58s passed  %4d s' "$stage_name" "$seconds")")
    stage_name=""
}

print_summary() {
    local status=$?
    if [ -n "$stage_name" ]; then
        summary+=("$(printf '  %-58s FAILED  %4d s' "$stage_name" $((SECONDS - stage_started)))")
    fi
    if [ -n "$windows_pid" ] && kill -0 "$windows_pid" 2>/dev/null; then
        kill -- "-$windows_pid" 2>/dev/null || kill "$windows_pid" 2>/dev/null || true
        summary+=("$(printf '  %-58s stopped' "Windows x64 build and release packages")")
    fi
    if [ -n "$hosts_pid" ] && kill -0 "$hosts_pid" 2>/dev/null; then
        kill -- "-$hosts_pid" 2>/dev/null || kill "$hosts_pid" 2>/dev/null || true
    fi
    local total=$((SECONDS - run_started + ${PULVEX_DEPENDENCIES_SECONDS:-0}))
    echo
    echo "== Summary"
    printf '%s\n' "${summary[@]}"
    echo "  total $((total / 60)) min $((total % 60)) s of wall time: $([ "$status" -eq 0 ] && echo "every stage passed" || echo "FAILED")"
    exit "$status"
}
trap print_summary EXIT

if [ -n "${PULVEX_DEPENDENCIES_SECONDS:-}" ]; then
    summary+=("$(printf '  %-58s passed  %4d s' "Packages" "$PULVEX_DEPENDENCIES_SECONDS")")
else
    begin_stage "Packages"
    "$root/tools/install-deps.sh" test windows release
    end_stage
fi

begin_stage "Release build, unit and host-level tests"
# Its Linux binaries are linked for any distribution, as the release packages that it makes ship them.
cmake -S "$root" -B "$builds/test" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPULVEX_PORTABLE_LINUX=ON
cmake --build "$builds/test" -j "$jobs"
"$root/tools/check-test-timeouts.py" "$builds/test"
set -m
ctest --test-dir "$builds/test" --output-on-failure -j "$jobs" --label-regex real-host --repeat until-pass:3 \
      > "$hosts_log" 2>&1 &
hosts_pid=$!
set +m
ctest --test-dir "$builds/test" --output-on-failure -j "$jobs" --label-exclude real-host
hosts_status=0
wait "$hosts_pid" || hosts_status=$?
hosts_pid=""
echo "== Tests in real hosts, run beside the others:"
cat "$hosts_log"
[ "$hosts_status" -eq 0 ]
end_stage

# The Windows and release package stages in the background, one after the other, in a process
# group of their own (so that they can be stopped whole), each writing its log and, when done, its
# result and time.
check_release_packages() {
    local artefacts="$builds/release-check"
    "$root/tools/make-release.sh" --linux-build "$builds/test" --windows-build "$builds/windows/project" \
                                  --out "$artefacts" &&
        "$root/tools/check-linux-packages.sh" "$artefacts" "$builds/test" &&
        PULVEX_WINDOW_LAYOUT="$builds/test/tools/window-layout/pulvex_window_layout" \
            "$root/tools/check-windows-installer.sh" "$artefacts" "$builds/windows/project"
}
mkdir -p "$builds"
rm -f "$windows_result" "$packages_result"
set -m
(
    started=$SECONDS
    status=0
    "$root/tools/build-windows.sh" test > "$windows_log" 2>&1 || status=$?
    echo "$status $((SECONDS - started))" > "$windows_result"
    [ "$status" -eq 0 ] || exit 0
    started=$SECONDS
    check_release_packages > "$packages_log" 2>&1 || status=$?
    echo "$status $((SECONDS - started))" > "$packages_result"
) &
windows_pid=$!
set +m
echo "== Windows x64 build, tests under Wine, then the release packages: started beside the sanitizer stages"
echo "   (logs: $windows_log, $packages_log)"

begin_stage "ThreadSanitizer build and threaded tests"
cmake -S "$root" -B "$builds/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULVEX_SANITIZE=thread \
      -DPULVEX_HOST_TESTS=OFF -DPULVEX_BUILD_BENCHMARKS=OFF
cmake --build "$builds/tsan" --target pulvex_dsp_tests pulvex_tests pulvex_editor_tests -j "$jobs"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
selected="$root/tools/run-selected-tests.sh"
timeout 600 "$selected" 'AnalysisFifo*' "$builds/tsan/tests/pulvex_dsp_tests"
timeout 600 "$selected" 'BlockProcessing*:ProcessorState.RestoreAndSaveOnTwoThreads' "$builds/tsan/tests/pulvex_tests"
timeout 600 "$selected" 'EditorTest.OpensAndClosesWhileAudioRuns' "$builds/tsan/tests/pulvex_editor_tests"
unset TSAN_OPTIONS
end_stage

begin_stage "AddressSanitizer+UBSan build, whole suite and fuzzers"
echo "   fuzzing with seed $fuzz_seed (PULVEX_FUZZ_SEED=$fuzz_seed tools/run-tests.sh replays it)"
cmake -S "$root" -B "$builds/asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER="clang-$PULVEX_CLANG_VERSION" -DCMAKE_CXX_COMPILER="clang++-$PULVEX_CLANG_VERSION" \
      -DPULVEX_SANITIZE=address -DPULVEX_FUZZING=ON -DPULVEX_FUZZ_SECONDS="$fuzz_seconds" \
      -DPULVEX_FUZZ_SEED="$fuzz_seed" \
      -DPULVEX_BUILD_BENCHMARKS=OFF
cmake --build "$builds/asan" -j "$jobs"
"$root/tools/check-test-timeouts.py" "$builds/asan"
ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
    ctest --test-dir "$builds/asan" --output-on-failure -j "$jobs"
end_stage

echo "== Windows x64 build and release packages: waiting for them to finish"
wait "$windows_pid" || true
windows_pid=""
# background_result NAME LOG RESULT: prints the stage's log and adds its line to the summary; fails
# the run when the stage failed or never ran.
background_result() {
    local name="$1" log="$2" result="$3" status seconds
    echo "== $name"
    [ -f "$log" ] && cat "$log"
    read -r status seconds < "$result" 2>/dev/null || { status=1; seconds=0; }
    if [ "$status" -eq 0 ]; then
        summary+=("$(printf '  %-58s passed  %4d s (beside stages 2 and 3)' "$name" "$seconds")")
    else
        summary+=("$(printf '  %-58s FAILED  %4d s (beside stages 2 and 3)' "$name" "$seconds")")
        exit "$status"
    fi
}
background_result "Windows x64 build, tests under Wine" "$windows_log" "$windows_result"
background_result "Release packages: made, checked, installed under Wine" "$packages_log" "$packages_result"
