#!/usr/bin/env bash
# Puts the built LV2 plug-in into Debian's Audacity, driven through its scripting module
# (mod-script-pipe) on the display the tests run on, as a user's macro or script would:
#   1. Audacity's first start scans the plug-ins: it must list Pulvex as valid and enabled (it once
#      listed it as incompatible: it could not instantiate it);
#   2. on the second start (its pipe does not survive a start that found new plug-ins) it must list
#      the effect and apply it to a drum loop, each time a fresh instance as Audacity makes one for
#      every apply: at its current settings (a fresh instance's: the defaults), then with two
#      factory presets whose output trims differ, chosen as its dialog and its scripts choose them.
# Each export must be 32-bit float WAV of the loop's length and equal, from the first sample, what
# pulvex-render makes of the loop with the same preset (at the defaults: the loop itself).
# Usage: run-audacity.sh <LV2 bundle> <URI> <pulvex-render> <make-drum-loop.py>
# The home folder is the test's own and the bundle is the only LV2 plug-in Audacity sees, so that the
# user's settings and plug-ins play no part. Audacity's scripting pipe has a fixed name in /tmp, so
# the test runs with a /tmp of its own (a mount namespace), where it meets no other Audacity; the
# display's socket and authority file are carried into it.
set -uo pipefail
bundle="$1"
uri="$2"
renderer="$3"
make_loop="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
presets=("Punchy Kick" "Softer Overheads")

if ! command -v audacity > /dev/null; then
    echo "Audacity (Debian package audacity) is not installed: skipped"
    exit 77
fi
module="$(dpkg -L audacity 2>/dev/null | grep '/mod-script-pipe\.so$' | head -n 1)"
[ -n "$module" ] || { echo "FAILED: Audacity's mod-script-pipe module is missing"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "Audacity needs a display (the test command provides one): skipped"; exit 77; }

if [ -z "${PULVEX_AUDACITY_PRIVATE_TMP:-}" ]; then
    exec env PULVEX_AUDACITY_PRIVATE_TMP=1 unshare --mount --map-root-user --propagation private "$0" "$@"
fi
# The machine's /tmp stays in view at a folder of the test's own outside it while a fresh one covers
# /tmp; what the test needs from the machine's /tmp comes back into the fresh one: the display's
# socket and authority file, and the folders of the bundle, the renderer, the scripts and the working
# folder where they live under /tmp (a checkout in /tmp, say).
outer_view="$(mktemp -d /var/tmp/pulvex-audacity-tmp.XXXXXX)"
mount --bind /tmp "$outer_view" && mount -t tmpfs tmpfs /tmp || { echo "FAILED: no /tmp of the test's own"; exit 1; }
for path in /tmp/.X11-unix "${XAUTHORITY:-}" "$bundle" "$renderer" "$make_loop" "$here" "$PWD"; do
    case "$path" in
        /tmp/?*) ;;
        *) continue ;;
    esac
    entry="${path#/tmp/}"
    entry="${entry%%/*}"
    [ -e "$outer_view/$entry" ] && ! mountpoint -q "/tmp/$entry" || continue
    if [ -d "$outer_view/$entry" ]; then
        mkdir -p "/tmp/$entry"
    else
        touch "/tmp/$entry"
    fi
    mount --bind "$outer_view/$entry" "/tmp/$entry" || { echo "FAILED: /tmp/$entry could not be carried over"; exit 1; }
done
umount -l "$outer_view" && rmdir "$outer_view"
export TMPDIR=/tmp

home="$(mktemp -d)"
audacity_pid=""
cleanup() {
    [ -n "$audacity_pid" ] && kill "$audacity_pid" 2>/dev/null && wait "$audacity_pid" 2>/dev/null
    [ -n "${PULVEX_KEEP_AUDACITY_HOME:-}" ] && cp -R "$home" "$PULVEX_KEEP_AUDACITY_HOME"
    rm -rf "$home"
}
trap cleanup EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export LV2_PATH="$home/.lv2"
mkdir -p "$LV2_PATH" "$XDG_CONFIG_HOME/audacity" "$home/work" "$home/exports"
cp -R "$bundle" "$LV2_PATH/"
# Audacity 3.2.4 also scans the relative path "lv2", and lilv crashes on a relative bundle path: it
# starts from a folder without one.
cd "$home/work" || exit 1

# Audacity loads a module only when it is enabled and the file's date is the one it last saw.
cat > "$XDG_CONFIG_HOME/audacity/audacity.cfg" <<CONFIG
[Module]
mod-script-pipe=1
[ModulePath]
mod-script-pipe=$module
[ModuleDateTime]
mod-script-pipe=$(date -u -r "$module" +%Y-%m-%dT%H:%M:%S)
[GUI]
ShowSplashScreen=0
[Update]
DefaultUpdatesChecking=0
UpdateNoticeShown=1
[Directories]
TempDir=$home/audacity-temp
[SamplingRate]
DefaultProjectSampleRate=48000
[FileFormats/ExportFormat_SF1_Type]
WAV_10000=6
CONFIG

start_audacity() {
    rm -f "/tmp/audacity_script_pipe.to.$(id -u)" "/tmp/audacity_script_pipe.from.$(id -u)"
    audacity > "$home/audacity-$1.log" 2>&1 &
    audacity_pid=$!
}
stop_audacity() {
    kill "$audacity_pid" 2>/dev/null
    wait "$audacity_pid" 2>/dev/null
    audacity_pid=""
}

# Audacity opens its main window ("Audacity") for the user once it has started (after the first
# start's scan of the plug-ins). Stopped with its empty project
# open, it would offer to recover that project at the next start, in a dialog that holds up the
# script: the project and Audacity's note of it go.
wait_for_main_window() {
    for _ in $(seq 1200); do
        xwininfo -root -tree 2>/dev/null | grep -q '^ *0x[0-9a-f]* "Audacity": ' && break
        kill -0 "$audacity_pid" 2>/dev/null || break
        sleep 0.1
    done
}
start_and_stop_audacity() {
    start_audacity "$1"
    wait_for_main_window
    stop_audacity
    rm -rf "$home/audacity-temp"
    awk '/^\[/ { skip = ($0 == "[ActiveProjects]") } ! skip' "$XDG_CONFIG_HOME/audacity/audacity.cfg" > "$home/audacity.cfg" &&
        mv "$home/audacity.cfg" "$XDG_CONFIG_HOME/audacity/audacity.cfg"
}

start_and_stop_audacity first
registry="$XDG_CONFIG_HOME/audacity/pluginregistry.cfg"
entry="$(awk -v path="Path=$uri" '$0 == path { on = 1 } on && /^\[/ { exit } on' "$registry" 2>/dev/null)"
if ! grep -qx "Enabled=1" <<< "$entry" || ! grep -qx "Valid=1" <<< "$entry"; then
    echo "$entry"
    cat "$home/audacity-first.log"
    echo "FAILED: Audacity's first scan does not list $uri as valid and enabled"
    exit 1
fi
echo "Audacity's first scan lists $uri as valid and enabled"

python3 "$make_loop" "$home/drums.wav" 2 > /dev/null || { echo "FAILED: no drum loop"; exit 1; }
# The scripting pipe does not survive a start that found new plug-ins: the script runs in the next.
start_audacity second
# Its pipe is made anew while it starts: the script talks to it once the main window is there.
wait_for_main_window
preset_arguments=("<Current Settings>")
for preset in "${presets[@]}"; do
    preset_arguments+=("Factory Preset:$preset")
done
timeout 60 python3 "$here/audacity-session.py" "$home/drums.wav" "$home/exports" "${preset_arguments[@]}" || {
    echo "FAILED: the script did not finish; Audacity's windows:"
    xwininfo -root -tree | grep -o '"[^"]*": ("audacity"' | sort -u
    grep -v '^$' "$home/audacity-second.log" | grep -v Gdk-CRITICAL
    exit 1
}
stop_audacity

# compare EXPORT REFERENCE WHAT: the export must equal the reference to the sample.
failed=0
compare() {
    echo "$3:"
    python3 "$here/compare-wav.py" "$1" "$2"
    case $? in
        0) ;;
        1) echo "FAILED: Audacity's export with $3 differs from pulvex-render's"; failed=1 ;;
        *) echo "FAILED: Audacity's export with $3 is not 32-bit float WAV of the loop's length, rate and channels"; failed=1 ;;
    esac
}
"$renderer" "$home/drums.wav" -o "$home/neutral" --float > /dev/null || { echo "FAILED: pulvex-render failed"; exit 1; }
compare "$home/exports/1.wav" "$home/neutral/drums.wav" "a fresh instance's current settings"
number=2
for preset in "${presets[@]}"; do
    out="$home/rendered-$number"
    "$renderer" "$home/drums.wav" -o "$out" --float --preset "$preset" > /dev/null ||
        { echo "FAILED: pulvex-render failed with the preset $preset"; exit 1; }
    compare "$home/exports/$number.wav" "$out/drums.wav" "the factory preset $preset"
    number=$((number + 1))
done
[ "$failed" -eq 0 ] || exit 1
echo "LV2 in Audacity: passed"
