#!/usr/bin/env bash
# Builds the user manual, in English and in Spanish, from docs/manual/<language>.md: one
# self-contained HTML file per language (pictures embedded, readable without a network) and one PDF
# per language (pandoc, with WeasyPrint for the pages: no TeX needed). Every picture is made here from
# the build: the window at its default size in each language and each of its parts (the window
# renderer), two renderer plots of factory presets on the drum loop, and what Attack does to one
# kick (pulvex_hit_picture): the kick recorded in the Colombo kit of Debian's hydrogen-drumkits, or
# where that is not installed (a user's install from source), the drum loop's synthetic kick; and the
# signal's path, with the processor's own numbers (tools/draw-signal-flow.py).
# Usage: tools/build-manual.sh BUILD_FOLDER OUTPUT_FOLDER
#   BUILD_FOLDER holds the built window renderer and pulvex-render (build/test, say).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
window="$build/tools/render-editor/pulvex_render_editor"
renderer="$build/source/render/pulvex-render"
hit_picture="$build/tools/hit-picture/pulvex_hit_picture"
kit="${PULVEX_HYDROGEN_KIT:-/usr/share/hydrogen/data/drumkits/ColomboAcousticDrumkit}"
for tool in pandoc weasyprint; do
    command -v "$tool" > /dev/null || { echo "$tool is missing (tools/install-deps.sh test installs it)"; exit 1; }
done
[ -x "$window" ] && [ -x "$renderer" ] && [ -x "$hit_picture" ] ||
    { echo "build the window renderer, pulvex_hit_picture and pulvex-render in $build first"; exit 1; }

pictures="$out/pictures"
rm -rf "$pictures"
mkdir -p "$pictures"
for language in en es; do
    "$window" "$pictures/window-$language.png" --language "$language" > /dev/null
    for part in header history knobs output footer; do
        "$window" "$pictures/$part-$language.png" --language "$language" --part "$part" --preset "Punchy Kick" > /dev/null
    done
done
python3 "$root/tools/make-drum-loop.py" "$out/drum-loop.wav" 2 > /dev/null
for preset in "Loop Punch" "Tame the Loop"; do
    name="$(tr 'A-Z ' 'a-z-' <<< "$preset")"
    for language in en es; do
        "$renderer" "$out/drum-loop.wav" -o "$out/rendered" --preset "$preset" --plot "$pictures/plot-$name-$language.png" \
                    --plot-language "$language" > /dev/null
    done
done
hit="$kit/bassdrum-4mics-br-stereo-normal3.flac"
if [ ! -f "$hit" ]; then
    hit="$out/drum-loop-bar.wav"
    python3 "$root/tools/make-drum-loop.py" "$hit" 1 > /dev/null
fi
for language in en es; do
    "$hit_picture" "$hit" "$pictures/hit-attack-$language.png" --language "$language"
    python3 "$root/tools/draw-signal-flow.py" "$root/source" "$language" "$pictures/signal-flow-$language.svg"
done
rm -rf "$out/rendered" "$out/drum-loop.wav" "$out/drum-loop-bar.wav"

version="$("$renderer" --version | awk '{ print $NF }')"
for language in en es; do
    source="$out/manual-$language.md"
    sed "s/@VERSION@/$version/g" "$root/docs/manual/$language.md" > "$source"
    # The CSS is embedded too, so that each file stands alone.
    (cd "$pictures" && pandoc "$source" --standalone --self-contained --css "$root/docs/manual/manual.css" \
        --toc --toc-depth=2 -o "$out/pulvex-manual-$language.html")
    (cd "$pictures" && pandoc "$source" --standalone --css "$root/docs/manual/manual.css" --toc --toc-depth=2 \
        --pdf-engine=weasyprint -o "$out/pulvex-manual-$language.pdf" 2> "$out/weasyprint-$language.log") || {
        cat "$out/weasyprint-$language.log"
        exit 1
    }
    rm -f "$source" "$out/weasyprint-$language.log"
done
ls -l "$out"/pulvex-manual-*
