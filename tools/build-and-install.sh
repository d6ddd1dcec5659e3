#!/usr/bin/env bash
# Builds the plug-in in Release and installs it for the user, as the Linux tarball's install.sh does
# (the same files, through that same script): the VST3 in ~/.vst3 and the LV2 in ~/.lv2 (each with
# the HTML manual inside), the VST3 factory presets in ~/.vst3/presets/<maker>/<plug-in>, the
# command-line renderer pulvex-render in ~/.local/bin with its manual page in
# ~/.local/share/man/man1, and the user manual in ~/.local/share/doc/pulvex.
# Usage: tools/build-and-install.sh              build and install (an earlier install is replaced)
#        tools/build-and-install.sh --uninstall  remove what an install recorded, nothing else
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PULVEX_BUILD_DIR:-$root/build/release}"
jobs="$(nproc)"
installer="$HOME/.local/share/pulvex/install.sh"

case "${1:-}" in
    --uninstall)
        if [ -x "$installer" ]; then
            exec "$installer" --uninstall
        fi
        echo "Nothing to remove: no install of Pulvex is recorded in $(dirname "$installer")."
        exit 0 ;;
    "") ;;
    *) echo "usage: $0 [--uninstall]" >&2; exit 2 ;;
esac

"$root/tools/install-deps.sh" build install

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DPULVEX_BUILD_TESTS=OFF -DPULVEX_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target Pulvex_VST3 Pulvex_VST3_Snapshots Pulvex_LV2 Pulvex_Presets pulvex-render \
      pulvex_render_editor pulvex_hit_picture -j "$jobs"

"$root/tools/install-from-build.sh" "$build"
