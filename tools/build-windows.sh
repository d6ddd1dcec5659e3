#!/usr/bin/env bash
# Cross-builds the Windows x64 bundle with MinGW-w64 and, with "test", runs the unit and host-level
# tests against it under Wine. Debian's JUCE 7 comes without zlib, libpng and libjpeg, and Debian has
# no MinGW builds of the last two, so they are built first from Debian's own source packages.
# Usage: tools/build-windows.sh [test]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PULVEX_BUILD_ROOT:-$root/build}/windows"
deps="$build/deps"
sources="$build/deps-src"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs="$(nproc)"

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

"$root/tools/install-deps.sh" windows

with_tests=OFF
if [ "${1:-}" = "test" ]; then
    with_tests=ON
    # JUCE opens (hidden) windows even in a test program, and Wine needs an X display for them.
    if [ -z "${DISPLAY:-}" ]; then
        exec xvfb-run -a "$0" "$@"
    fi
fi

# --- libpng and libjpeg-turbo for the target, from Debian's source packages ----------------------
build_image_libraries() {
    if ! grep -rqs -e '^deb-src' -e '^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        echo "Adding Debian source package entries next to the existing ones"
        # The release's own archive only: the security archive keeps no source packages here.
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            awk -v RS= -v ORS='\n\n' '!/security/ { sub(/Types: deb\n/, "Types: deb-src\n"); print }' \
                /etc/apt/sources.list.d/debian.sources |
                "${as_root[@]}" tee /etc/apt/sources.list.d/pulvex-deb-src.sources >/dev/null
        else
            grep '^deb ' /etc/apt/sources.list | grep -v security | sed 's/^deb /deb-src /' |
                "${as_root[@]}" tee /etc/apt/sources.list.d/pulvex-deb-src.list >/dev/null
        fi
        "${as_root[@]}" apt-get update -qq
    fi

    rm -rf "$sources"
    mkdir -p "$sources"
    local release
    release="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    (cd "$sources" && apt-get source -qq "libpng1.6/$release" "libjpeg-turbo/$release" >/dev/null)
    local png jpeg
    png="$(find "$sources" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)"
    jpeg="$(find "$sources" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)"

    cmake -S "$png" -B "$sources/png-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$deps" \
          -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF >/dev/null
    cmake --build "$sources/png-build" -j "$jobs" >/dev/null
    cmake --install "$sources/png-build" >/dev/null

    cmake -S "$jpeg" -B "$sources/jpeg-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$deps" \
          -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF >/dev/null
    cmake --build "$sources/jpeg-build" -j "$jobs" >/dev/null
    cmake --install "$sources/jpeg-build" >/dev/null

    # JUCE's JPEG loader needs the library's internal header, and declares 'boolean' the way the
    # Windows headers do, so the typedef must not depend on which of the two came first.
    cp "$jpeg/jpegint.h" "$deps/include/"
    sed -i '/^#ifndef __RPCNDR_H__/{N;N;s/^#ifndef __RPCNDR_H__[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' \
        "$deps/include/jconfig.h"
    touch "$deps/.complete"
}

if [ ! -f "$deps/.complete" ]; then
    build_image_libraries
fi

# --- the plug-in, and with "test" the test programs ----------------------------------------------
juce_config="$(dirname "$(dpkg -L juce-modules-source | grep '/JUCEConfig.cmake$' | head -n 1)")"
gtest_source="$(dirname "$(dpkg -L googletest | grep '/googletest/googletest/CMakeLists.txt$' | head -n 1)")"
export WINEPREFIX="$build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

cmake -S "$root" -B "$build/project" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPULVEX_MINGW_PREFIX="$deps" -DJUCE_DIR="$juce_config" \
      -DPULVEX_GTEST_SOURCE_DIR="$gtest_source" \
      -DPULVEX_BUILD_TESTS="$with_tests" -DPULVEX_BUILD_BENCHMARKS=OFF
trap 'wineserver -k 2>/dev/null || true' EXIT # no Wine process outlives the run
cmake --build "$build/project" -j "$jobs"
echo "Windows bundle: $build/project/source/Pulvex_artefacts/Release/VST3/VorlanLabs Pulvex.vst3"

if [ "$with_tests" = ON ]; then
    "$root/tools/check-test-timeouts.py" "$build/project"
    ctest --test-dir "$build/project" --output-on-failure -j "$jobs"
fi
