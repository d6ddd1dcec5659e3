#!/usr/bin/env bash
# Renders the reference pictures of the window that the suite compares the window with: three sizes,
# both languages, after two seconds of the test signal; and one with the attack knob's focus ring. Text is drawn differently by each JUCE
# version, so each keeps its own set (tests/pictures/juce<MAJOR>). Run it with a build of the version
# whose pictures are to be made, and only when a change of the window's look is intended.
# Usage: tools/make-reference-pictures.sh BUILD_FOLDER JUCE_MAJOR_VERSION
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_FOLDER JUCE_MAJOR_VERSION" >&2
    exit 2
fi
renderer="$1/tools/render-editor/pulvex_render_editor"
destination="$root/tests/pictures/juce$2"
mkdir -p "$destination"

for size in 800x480 960x540 1700x1000; do
    for language in en es; do
        "$renderer" "$destination/pulvex-$size-$language.png" --size "$size" --language "$language" --seconds 2
    done
done
"$renderer" "$destination/pulvex-960x540-en-focus.png" --size 960x540 --language en --seconds 2 --focus
