#!/usr/bin/env bash
# Cross-builds the Windows x64 bundle and renderer with MinGW-w64 and, with "test", runs the unit and
# host-level tests against them under Wine. Debian's JUCE 7 comes without zlib, libpng, libjpeg,
# libFLAC and the Ogg Vorbis libraries, and Debian has no MinGW builds of all but zlib, so they are
# built first from Debian's own source packages.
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

# --- libpng, libjpeg-turbo, libFLAC, libogg and libvorbis for the target, from Debian's sources ----
enable_source_packages() {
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
}

# Unpacks a source package of this Debian release into its own folder, and prints that folder.
unpack_source_package() {
    local package="$1" release
    release="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    rm -rf "${sources:?}/$package"
    mkdir -p "$sources/$package"
    (cd "$sources/$package" && apt-get source -qq "$package/$release" >/dev/null)
    find "$sources/$package" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Configures, builds and installs a CMake project for the target into the prefix, quietly.
build_for_target() {
    local source="$1" build="$2"
    shift 2
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPULVEX_MINGW_PREFIX="$deps" -DCMAKE_INSTALL_PREFIX="$deps" "$@" >/dev/null
    cmake --build "$build" -j "$jobs" >/dev/null
    cmake --install "$build" >/dev/null
}

build_image_libraries() {
    local png jpeg
    png="$(unpack_source_package libpng1.6)"
    jpeg="$(unpack_source_package libjpeg-turbo)"
    build_for_target "$png" "$sources/png-build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    build_for_target "$jpeg" "$sources/jpeg-build" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
                     -DWITH_TURBOJPEG=OFF

    # JUCE's JPEG loader needs the library's internal header, and declares 'boolean' the way the
    # Windows headers do, so the typedef must not depend on which of the two came first.
    cp "$jpeg/jpegint.h" "$deps/include/"
    sed -i '/^#ifndef __RPCNDR_H__/{N;N;s/^#ifndef __RPCNDR_H__[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' \
        "$deps/include/jconfig.h"
    touch "$deps/.complete"
}

# The renderer reads and writes FLAC on Windows too: the C library alone, static.
build_flac() {
    local flac
    flac="$(unpack_source_package flac)"
    build_for_target "$flac" "$sources/flac-build" -DBUILD_SHARED_LIBS=OFF -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF \
                     -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF
}

# The renderer reads Ogg Vorbis on Windows too: the libraries alone, static.
build_vorbis() {
    local ogg vorbis
    ogg="$(unpack_source_package libogg)"
    vorbis="$(unpack_source_package libvorbis)"
    build_for_target "$ogg" "$sources/ogg-build" -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
    build_for_target "$vorbis" "$sources/vorbis-build" -DBUILD_SHARED_LIBS=OFF
}

if [ ! -f "$deps/.complete" ] || [ ! -f "$deps/lib/libFLAC.a" ] || [ ! -f "$deps/lib/libvorbisfile.a" ]; then
    enable_source_packages
fi
if [ ! -f "$deps/.complete" ]; then
    build_image_libraries
fi
if [ ! -f "$deps/lib/libFLAC.a" ]; then
    build_flac
fi
if [ ! -f "$deps/lib/libvorbisfile.a" ]; then
    build_vorbis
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
if [ "$with_tests" = ON ]; then
    # The test programs run under Wine from the build on (test discovery), and two at a time under
    # CTest. The first Wine program to start also starts Wine's own services, which inherit its
    # output pipe and hold it open for as long as they run; programs after it keep them running,
    # and the finished program then seems to hang until its time limit. So the prefix is made first,
    # alone; then one persistent wineserver and its services start with no pipe of anyone's, and
    # serve every test program until the run ends.
    wine wineboot --init </dev/null >/dev/null 2>&1
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1
fi
cmake --build "$build/project" -j "$jobs"
echo "Windows bundle: $build/project/source/Pulvex_artefacts/Release/VST3/VorlanLabs Pulvex.vst3"
echo "Windows renderer: $build/project/source/render/pulvex-render.exe"

if [ "$with_tests" = ON ]; then
    "$root/tools/check-test-timeouts.py" "$build/project"
    # A test that times out runs once more: under Wine's emulation on a loaded machine, a process
    # that has finished its test can still stall on the way out. A hang of the test itself hangs
    # again, and fails.
    ctest --test-dir "$build/project" --output-on-failure -j "$jobs" --repeat after-timeout:2
fi
