#!/usr/bin/env bash
# Builds the plug-in in Release and installs its bundles where hosts look for them: the VST3 in
# ~/.vst3 and the LV2 in ~/.lv2 (with its presets), the VST3 factory presets in the user's VST3
# preset folder (~/.vst3/presets/<maker>/<plug-in>), and the command-line renderer pulvex-render
# into the user's own programs folder (~/.local/bin).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PULVEX_BUILD_DIR:-$root/build/release}"
jobs="$(nproc)"

"$root/tools/install-deps.sh" build

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DPULVEX_BUILD_TESTS=OFF -DPULVEX_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target Pulvex_VST3 Pulvex_VST3_Snapshots Pulvex_LV2 Pulvex_Presets pulvex-render -j "$jobs"

install_bundle() {
    local bundle="$1" destination="$2"
    mkdir -p "$destination"
    rm -rf "$destination/$(basename "$bundle")"
    cp -R "$bundle" "$destination/"
    echo "Installed $destination/$(basename "$bundle")"
}
artefacts="$build/source/Pulvex_artefacts/Release"
install_bundle "$artefacts/VST3/VorlanLabs Pulvex.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/VorlanLabs Pulvex.lv2" "$HOME/.lv2"

# The factory presets replace those of an earlier build by name; presets the user saved there stay.
presets="$HOME/.vst3/presets/VorlanLabs/VorlanLabs Pulvex"
mkdir -p "$presets"
cp "$build/presets/vst3/"*.vstpreset "$presets/"
echo "Installed the factory presets into $presets"

programs="$HOME/.local/bin"
mkdir -p "$programs"
install -m 755 "$build/source/render/pulvex-render" "$programs/pulvex-render"
echo "Installed $programs/pulvex-render"
case ":$PATH:" in
    *":$programs:"*) ;;
    *) echo "($programs is not on your PATH: add it, or call $programs/pulvex-render)" ;;
esac
