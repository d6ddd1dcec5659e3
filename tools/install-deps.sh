#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) needs, where missing.
# Usage: tools/install-deps.sh [build|test]
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config ccache juce-modules-source
                libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
                libxcursor-dev libxext-dev libasound2-dev)
test_packages=(libgtest-dev libbenchmark-dev)

packages=("${build_packages[@]}")
if [ "${1:-build}" = "test" ]; then
    packages+=("${test_packages[@]}")
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
