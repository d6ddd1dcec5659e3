#!/usr/bin/env bash
# Makes the two typefaces compiled into the plug-in, resources/fonts/ChakraPetch-Regular.ttf and
# resources/fonts/VT323-Regular.ttf, from the OFL-licensed web-font packages on the npm registry.
# The "latin" subset holds every character of our English and Spanish texts (the check below fails
# otherwise); it is turned from WOFF back into TrueType with fontTools.
# Needs: npm, and Debian's python3-fonttools.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/resources/fonts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent @fontsource/chakra-petch@5.3.0 @fontsource/vt323@5.3.0 >/dev/null)
for package in "$work"/*.tgz; do
    folder="${package%.tgz}"
    mkdir -p "$folder"
    tar xzf "$package" -C "$folder"
done

/usr/bin/env python3 - "$work" "$out" <<'PY'
import glob, pathlib, sys
from fontTools.ttLib import TTFont

work, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
needed = "".join(chr(c) for c in range(0x20, 0x7F)) + "áéíóúüñÁÉÍÓÚÜÑ¿¡–—…·°±"
fonts = {
    "ChakraPetch-Regular.ttf": "fontsource-chakra-petch-*/package/files/chakra-petch-latin-400-normal.woff",
    "VT323-Regular.ttf": "fontsource-vt323-*/package/files/vt323-latin-400-normal.woff",
}
for name, pattern in fonts.items():
    font = TTFont(glob.glob(str(work / pattern))[0])
    missing = [c for c in needed if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit(f"{name} lacks {''.join(missing)}")
    font.flavor = None
    font.save(out / name)
    print(f"{name}: {(out / name).stat().st_size} bytes")
PY

# Each package carries the SIL Open Font License with its copyright line.
cp "$(ls -d "$work"/fontsource-chakra-petch-*/package)/LICENSE" "$out/ChakraPetch-OFL.txt"
cp "$(ls -d "$work"/fontsource-vt323-*/package)/LICENSE" "$out/VT323-OFL.txt"
