#!/usr/bin/env bash
# Installs what a Release build made for the user, as the Linux tarball's install.sh installs it (the
# same tree, made by the release's own packing steps, and that same script, which records what it
# installed for --uninstall). tools/build-and-install.sh builds and then calls this.
# Usage: tools/install-from-build.sh BUILD_FOLDER
#   BUILD_FOLDER: a Release build that made the bundles, presets, renderer, window renderer and snapshots
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$build/user-install"
mkdir -p "$work"

# The manual, the manual page and the tree of the tarball, made by the release's own packing steps.
"$root/tools/build-manual.sh" "$build" "$work/manual" > "$work/manual.log" 2>&1 ||
    { cat "$work/manual.log" >&2; exit 1; }
packing="$work/packing"
cmake -S "$root/tools/package" -B "$packing" -DPULVEX_PLATFORM=linux \
      -DPULVEX_NATIVE_INPUTS="$build/release-inputs.cmake" -DPULVEX_MANUAL_DIR="$work/manual" > "$work/packing.log" 2>&1 ||
    { cat "$work/packing.log" >&2; exit 1; }
tree="$work/tree"
rm -rf "$tree"
for component in plugins renderer user-installer; do
    cmake --install "$packing" --prefix "$tree" --component "$component" > /dev/null
done
sh "$tree/install.sh"
