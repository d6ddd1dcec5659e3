#!/usr/bin/env bash
# Puts the built plug-in into a real DAW, Debian's Ardour, through its headless Lua interpreter:
# builds a session around it, checks the audio, saves, reloads and checks the settings and audio
# again (ardour-session.lua says how).
# Usage: run-ardour-session.sh VST3|LV2 <bundle> <name or URI that Ardour knows the plug-in by>
# The plug-in is installed where Ardour looks for it, in a home folder of the test's own. A step that
# fails because Ardour itself fails (a crash, a hang) is tried again up to twice, saying so; a failed
# check fails at once.
set -uo pipefail
format="$1"
bundle="$2"
plugin="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

interpreter="$(command -v ardour7-lua || true)"
if [ -z "$interpreter" ]; then
    echo "Ardour 7 (Debian package ardour) is not installed: skipped"
    exit 77
fi

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home"
unset LV2_PATH

"$here/install-for-ardour.sh" "$format" "$bundle" "$home" || exit 1

run_step() {
    local step="$1" attempt status
    for attempt in 1 2 3; do
        PULVEX_FORMAT="$format" PULVEX_PLUGIN="$plugin" PULVEX_SESSION="$home/sessions" PULVEX_STEP="$step" \
            timeout 180 "$interpreter" "$here/ardour-session.lua" > "$home/$step.log" 2>&1
        status=$?
        grep -v '^\[WARNING\]\|^Butler' "$home/$step.log"
        # A failed check stops the interpreter, which may crash on its way out.
        if grep -q "^FAILED" "$home/$step.log"; then
            status=3
        fi
        case "$status" in
            0) return 0 ;;
            3) echo "FAILED: $format $step (a check above failed)"; exit 1 ;;
        esac
        echo "Ardour itself failed in the $step step (exit status $status, attempt $attempt of 3)"
        if [ "$step" = build ]; then
            rm -rf "$home/sessions"
        fi
    done
    echo "FAILED: Ardour failed the $step step three times"
    exit 1
}

mkdir -p "$home/sessions"
run_step build
run_step reload
echo "$format in Ardour: passed"
