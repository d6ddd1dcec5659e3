#!/usr/bin/env bash
# Builds the plug-in in Release and installs the bundle where VST3 hosts look for it (~/.vst3), and
# the command-line renderer pulvex-render into the user's own programs folder (~/.local/bin).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PULVEX_BUILD_DIR:-$root/build/release}"
jobs="$(nproc)"

"$root/tools/install-deps.sh" build

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DPULVEX_BUILD_TESTS=OFF -DPULVEX_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target Pulvex_VST3 pulvex-render -j "$jobs"

bundle="$build/source/Pulvex_artefacts/Release/VST3/VorlanLabs Pulvex.vst3"
destination="$HOME/.vst3"
mkdir -p "$destination"
rm -rf "$destination/VorlanLabs Pulvex.vst3"
cp -R "$bundle" "$destination/"
echo "Installed $destination/VorlanLabs Pulvex.vst3"

programs="$HOME/.local/bin"
mkdir -p "$programs"
install -m 755 "$build/tools/pulvex-render/pulvex-render" "$programs/pulvex-render"
echo "Installed $programs/pulvex-render"
case ":$PATH:" in
    *":$programs:"*) ;;
    *) echo "($programs is not on your PATH: add it, or call $programs/pulvex-render)" ;;
esac
