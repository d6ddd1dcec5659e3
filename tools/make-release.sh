#!/usr/bin/env bash
# Builds every release artefact of the current version (the one the top CMakeLists.txt gives) into
# one folder, and lists them:
#   Pulvex-<version>-windows-x64-setup.exe  the Windows installer
#   Pulvex-<version>-windows-x64.zip        the same files, for plug-in folders kept by hand
#   pulvex_<version>_amd64.deb              the Debian and Ubuntu package
#   Pulvex-<version>-linux-x86_64.tar.gz    the same tree for other distributions, with install.sh
#   SHA256SUMS                              for all of them
#
# Usage: tools/make-release.sh [--out DIR] [--windows-bundle BUNDLE --windows-renderer EXE]
#                              [--linux-build DIR] [--windows-build DIR]
#   --out               where the artefacts go (default: build/release/artefacts)
#   --windows-bundle    pack this Windows VST3 bundle and this renderer (built with MSVC and JUCE 8,
#   --windows-renderer  say) instead of cross-building them here; both or neither
#   --linux-build       pack what this existing Release build (configured with PULVEX_PORTABLE_LINUX=ON,
#                       as the test command's is) made instead of building (its snapshots
#   --windows-build     too), and likewise for the Windows cross build; the test command uses these
#
# Nothing is left under an artefact's final name unless the whole run succeeded.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builds="${PULVEX_BUILD_ROOT:-$root/build}/release"
out="$builds/artefacts"
windows_bundle="" windows_renderer="" linux_build="" windows_build=""
jobs="$(nproc)"

fail() {
    echo "make-release: $*" >&2
    exit 1
}

while [ $# -gt 0 ]; do
    case "$1" in
        --out|--windows-bundle|--windows-renderer|--linux-build|--windows-build)
            [ $# -ge 2 ] || fail "$1 needs a value"
            value="$(realpath -m "$2")"
            case "$1" in
                --out) out="$value" ;;
                --windows-bundle) windows_bundle="$value" ;;
                --windows-renderer) windows_renderer="$value" ;;
                --linux-build) linux_build="$value" ;;
                --windows-build) windows_build="$value" ;;
            esac
            shift 2 ;;
        *) fail "unknown argument $1 (see the top of $0)" ;;
    esac
done
if { [ -n "$windows_bundle" ] && [ -z "$windows_renderer" ]; } || { [ -z "$windows_bundle" ] && [ -n "$windows_renderer" ]; }; then
    fail "--windows-bundle and --windows-renderer go together"
fi

# --- What the packaging needs: installed where missing, then checked -------------------------------
kinds=(build release)
[ -z "$windows_build" ] && [ -z "$windows_bundle" ] && kinds+=(windows)
"$root/tools/install-deps.sh" "${kinds[@]}" || fail "could not install the packages that a release needs"
for tool in cmake cpack makensis dpkg-deb dpkg-source help2man strip gzip python3 sha256sum pandoc weasyprint; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run tools/install-deps.sh release"
done

# --- The builds ------------------------------------------------------------------------------------
if [ -z "$linux_build" ]; then
    linux_build="$builds/linux"
    cmake -S "$root" -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPULVEX_PORTABLE_LINUX=ON \
          -DPULVEX_BUILD_TESTS=OFF -DPULVEX_BUILD_BENCHMARKS=OFF || fail "configuring the Linux build failed"
    cmake --build "$linux_build" --target Pulvex_VST3 Pulvex_LV2 Pulvex_Presets pulvex-render pulvex_render_editor pulvex_hit_picture Pulvex_VST3_Snapshots \
          -j "$jobs" ||
        fail "the Linux build failed"
fi
if [ -z "$windows_build" ] && [ -z "$windows_bundle" ]; then
    PULVEX_BUILD_ROOT="$builds" "$root/tools/build-windows.sh" || fail "the Windows build failed"
    windows_build="$builds/windows/project"
fi
for build in "$linux_build" ${windows_build:+"$windows_build"}; do
    [ -f "$build/release-inputs.cmake" ] || fail "$build is not a build of this project (no release-inputs.cmake)"
done

# --- The packages, made in a work folder and moved into place once all of them exist ---------------
work="$builds/packaging"
rm -rf "$work"
mkdir -p "$work"
# The user manual, with pictures drawn by the Linux build, goes into every package.
"$root/tools/build-manual.sh" "$linux_build" "$work/manual" > "$work/manual.log" 2>&1 ||
    { cat "$work/manual.log" >&2; fail "building the manual failed (log above)"; }
package() {
    local platform="$1"
    shift
    cmake -S "$root/tools/package" -B "$work/$platform" -DPULVEX_PLATFORM="$platform" \
          -DPULVEX_NATIVE_INPUTS="$linux_build/release-inputs.cmake" -DPULVEX_MANUAL_DIR="$work/manual" "$@" \
          >"$work/$platform.log" 2>&1 &&
        (cd "$work/$platform" && cpack >>"$work/$platform.log" 2>&1) ||
        { cat "$work/$platform.log" >&2; fail "packing for $platform failed (log above)"; }
}
package linux
if [ -n "$windows_bundle" ]; then
    package windows -DPULVEX_WINDOWS_VST3_BUNDLE="$windows_bundle" -DPULVEX_WINDOWS_RENDERER="$windows_renderer"
else
    package windows -DPULVEX_WINDOWS_INPUTS="$windows_build/release-inputs.cmake"
fi

ready="$work/ready"
mkdir -p "$ready"
find "$work/linux" "$work/windows" -maxdepth 1 -type f \
     \( -name '*.deb' -o -name '*.tar.gz' -o -name '*.zip' -o -name '*-setup.exe' \) -exec mv {} "$ready/" \;
count="$(find "$ready" -type f | wc -l)"
[ "$count" -eq 4 ] || fail "expected 4 artefacts, CPack made $count: $(ls "$ready")"
(cd "$ready" && sha256sum -- * > SHA256SUMS)

mkdir -p "$out"
rm -f "$out"/.*.partial
for artefact in "$ready"/*; do
    mv -f "$artefact" "$out/.$(basename "$artefact").partial"
done
# SHA256SUMS last: a folder that has it has every artefact it lists.
for artefact in "$out"/.*.partial; do
    name="$(basename "$artefact" .partial)"
    [ "$name" = ".SHA256SUMS" ] || mv -f "$artefact" "$out/${name#.}"
done
mv -f "$out/.SHA256SUMS.partial" "$out/SHA256SUMS"

echo "Release artefacts in $out:"
(cd "$out" && while read -r _ name; do
    printf '  %-44s %8s\n' "$name" "$(du -h --apparent-size "$name" | cut -f1)"
done < SHA256SUMS)
