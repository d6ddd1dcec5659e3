#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) needs, where missing.
# Usage: tools/install-deps.sh [build] [install] [test] [windows] [release] (build alone when none is named)
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config ccache juce-modules-source libflac-dev libvorbis-dev
                libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
                libxcursor-dev libxext-dev libasound2-dev)
source "$(dirname "${BASH_SOURCE[0]}")/clang-version.sh"
# The LV2 transient shapers are the side-by-side benchmark's peers, lv2-examples' amplifier its
# measure of the LV2 hosting, and a kit of hydrogen-drumkits the recorded drums it measures them on.
# The LV2 validator (lv2-dev with sordi's sord_validate), lilv's lv2info, jalv on a JACK server,
# Ardour and Audacity are the real hosts and tools the tests use; pandoc with WeasyPrint builds the
# manual (no TeX needed), and poppler's pdftoppm draws a page of it; xwininfo and xprop (x11-utils)
# tell the tests when a host's window is there, openbox is the desktop's window manager and xdotool
# the user's pointer and keys there, and xsettingsd the XSETTINGS manager of a desktop that doubles
# GTK's pixels. libqt5x11extras5 (a Recommends of suil, which
# --no-install-recommends leaves out) lets jalv.qt5 show the plug-in's own window. dpkg-dev unpacks
# the Debian source packages the portable Linux binaries are built from, and busybox-static is the
# shell and tools of the bare system the package checks run the tarball in.
test_packages=(dpkg-dev busybox-static libgtest-dev libbenchmark-dev "clang-$PULVEX_CLANG_VERSION" "libclang-rt-$PULVEX_CLANG_VERSION-dev" xvfb xauth
               calf-plugins mda-lv2 swh-lv2 lv2-examples lv2-dev sordi lilv-utils jalv jackd2 ardour audacity
               pandoc weasyprint poppler-utils hydrogen-drumkits x11-utils openbox xdotool xsettingsd
               libqt5x11extras5)
# A user's install from source: the manual (pandoc with WeasyPrint) and the renderer's manual page.
install_packages=(help2man binutils gzip python3 pandoc weasyprint)
# Release artefacts: the Windows installer compiler and Debian's packaging and checking tools, beside
# what an install from source packs.
release_packages=(nsis dpkg-dev lintian "${install_packages[@]}")
windows_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev googletest
                  wine wine64 xvfb xauth)

packages=("${build_packages[@]}")
for kind in "${@:-build}"; do
    case "$kind" in
        build) ;;
        install) packages+=("${install_packages[@]}") ;;
        test) packages+=("${test_packages[@]}") ;;
        windows) packages+=("${windows_packages[@]}") ;;
        release) packages+=("${release_packages[@]}") ;;
        *) echo "usage: $0 [build] [install] [test] [windows] [release]" >&2; exit 2 ;;
    esac
done

# The Release build that the tests and the release packages use links its Linux binaries for any
# distribution, from Debian's source packages of the libraries it links in.
for kind in "${@:-build}"; do
    case "$kind" in
        test|release) need_sources=1 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

fetch_sources() {
    if [ -n "${need_sources:-}" ]; then
        "$(dirname "${BASH_SOURCE[0]}")/fetch-debian-sources.sh"
    fi
}

if [ ${#missing[@]} -eq 0 ]; then
    fetch_sources
    exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fetch_sources
