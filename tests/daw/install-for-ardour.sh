#!/usr/bin/env bash
# Installs a built plug-in where Debian's Ardour 7 looks for it, in the given home folder, so that
# a test's Ardour finds this bundle and none of the user's own plug-ins, settings or caches.
# Usage: install-for-ardour.sh VST3|LV2 <bundle> <home>
set -euo pipefail
format="$1"
bundle="$2"
home="$3"

if [ "$format" = VST3 ]; then
    mkdir -p "$home/.vst3"
    cp -R -p "$bundle" "$home/.vst3/"
    # Ardour knows VST3 plug-ins from its own scanner's cache, as after a scan in its window; it takes
    # a cache only when it is newer than the bundle (hence the copy keeps the build's times). The
    # scanner sits beside Ardour's libraries, which its launcher names.
    interpreter="$(command -v ardour7-lua)"
    libraries="$(sed -n 's/^export ARDOUR_DLL_PATH=//p' "$interpreter")"
    HOME="$home" LD_LIBRARY_PATH="$libraries" "$libraries/ardour-vst3-scanner" -q "$home/.vst3/$(basename "$bundle")" || {
        echo "FAILED: Ardour's VST3 scanner refused the bundle"
        exit 1
    }
else
    mkdir -p "$home/.lv2"
    cp -R "$bundle" "$home/.lv2/"
fi
