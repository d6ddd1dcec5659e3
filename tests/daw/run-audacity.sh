#!/usr/bin/env bash
# Puts the built LV2 plug-in into Debian's Audacity, driven through its scripting module
# (mod-script-pipe) on the display the tests run on, as a user's macro or script would:
#   1. Audacity's first start scans the plug-ins: it must list Pulvex as valid and enabled (it once
#      listed it as incompatible: it could not instantiate it);
#   2. on the second start (its pipe does not survive a start that found new plug-ins) it must list
#      the effect, apply it by script with the settings of "Punchy Kick" to a drum loop, and export
#      32-bit float WAV of the loop's length.
# What pulvex-render makes of the same loop is compared with it and the comparison printed, not
# checked: Audacity 3.2.4 sets none of an LV2 effect's controls from a script (Debian's
# LV2 effects as well as this one: they process at their defaults; see docs/development.md).
# Usage: run-audacity.sh <LV2 bundle> <URI> <pulvex-render> <make-drum-loop.py>
# The home folder is the test's own and the bundle is the only LV2 plug-in Audacity sees, so that the
# user's settings and plug-ins play no part.
set -uo pipefail
bundle="$1"
uri="$2"
renderer="$3"
make_loop="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if ! command -v audacity > /dev/null; then
    echo "Audacity (Debian package audacity) is not installed: skipped"
    exit 77
fi
module="$(dpkg -L audacity 2>/dev/null | grep '/mod-script-pipe\.so$' | head -n 1)"
[ -n "$module" ] || { echo "FAILED: Audacity's mod-script-pipe module is missing"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "Audacity needs a display (the test command provides one): skipped"; exit 77; }

home="$(mktemp -d)"
audacity_pid=""
cleanup() {
    [ -n "$audacity_pid" ] && kill "$audacity_pid" 2>/dev/null && wait "$audacity_pid" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export LV2_PATH="$home/.lv2"
mkdir -p "$LV2_PATH" "$XDG_CONFIG_HOME/audacity"
cp -R "$bundle" "$LV2_PATH/"

# Audacity loads a module only when it is enabled and the file's date is the one it last saw.
cat > "$XDG_CONFIG_HOME/audacity/audacity.cfg" <<EOF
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
[SamplingRate]
DefaultProjectSampleRate=48000
[FileFormats/ExportFormat_SF1_Type]
WAV_10000=6
EOF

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

start_audacity first
# The first start scans the plug-ins and writes its registry, then waits for the user.
registry="$XDG_CONFIG_HOME/audacity/pluginregistry.cfg"
for _ in $(seq 60); do
    grep -q "^Path=$uri\$" "$registry" 2>/dev/null && break
    sleep 1
done
sleep 2
stop_audacity
entry="$(awk -v path="Path=$uri" '$0 == path { on = 1 } on && /^\[/ { exit } on' "$registry" 2>/dev/null)"
if ! grep -qx "Enabled=1" <<< "$entry" || ! grep -qx "Valid=1" <<< "$entry"; then
    echo "$entry"
    echo "FAILED: Audacity's first scan does not list $uri as valid and enabled"
    exit 1
fi
echo "Audacity's first scan lists $uri as valid and enabled"

start_audacity second
python3 "$make_loop" "$home/drums.wav" 2 > /dev/null
# Audacity sets an LV2 effect's controls by their names, all of its input controls at once.
timeout 120 python3 "$here/audacity-session.py" "$home/drums.wav" "$home/audacity.wav" \
    Attack=60 Sustain=-15 Speed=45 Output=-5 Bypass=0 Enabled=1 Freewheeling=0 || exit 1
stop_audacity

mkdir "$home/rendered"
"$renderer" "$home/drums.wav" -o "$home/rendered" --float --attack 60 --sustain -15 --speed 45 --output -5
echo "Audacity's output against pulvex-render's (for the record):"
python3 "$here/compare-wav.py" "$home/audacity.wav" "$home/rendered/drums.wav"
echo "Audacity's output against the loop pulvex-render passes at the defaults (for the record):"
"$renderer" "$home/drums.wav" -o "$home/neutral" --float > /dev/null
python3 "$here/compare-wav.py" "$home/audacity.wav" "$home/neutral/drums.wav"
# Whatever the samples, the export must be float WAV of the loop's length, rate and channels.
if [ $? -eq 2 ]; then
    echo "FAILED: Audacity's export is not 32-bit float WAV of the loop's length, rate and channels"
    exit 1
fi
echo "LV2 in Audacity: passed"
