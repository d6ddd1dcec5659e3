#!/usr/bin/env bash
# Checks the built LV2 bundle as LV2 hosts will see it:
#   1. its Turtle files against the LV2 vocabularies, with lv2_validate (Debian's lv2-dev and sordi),
#      and its presets as lilv lists them (lv2info, Debian's lilv-utils);
#   2. a real LV2 host, jalv, loads it by its URI and runs it on a JACK server with a dummy driver
#      for a few seconds, then closes it;
#   3. jalv loads a saved state holding the factory preset "Punchy Kick", and its controls (the
#      plug-in's control ports) show the preset's values.
# Usage: check-lv2-bundle.sh <bundle> <URI>
set -euo pipefail
bundle="$1"
uri="$2"

for tool in lv2_validate sord_validate lv2info jalv jalv.gtk3 jackd; do
    command -v "$tool" > /dev/null || { echo "FAILED: $tool is missing (tools/install-deps.sh test installs it)"; exit 1; }
done

# lv2_validate passes its arguments on unquoted, so it is given names without the bundle's folder.
report="$(cd "$bundle" && lv2_validate *.ttl 2>&1)" || {
    echo "$report"
    echo "FAILED: the bundle's Turtle files do not validate"
    exit 1
}
if ! grep -q "^Found 0 errors" <<< "$report" || grep -q "Skipping file [^/]*\.ttl" <<< "$report"; then
    echo "$report"
    echo "FAILED: the bundle's Turtle files were not all checked, or errors were found"
    exit 1
fi
echo "lv2_validate: $(grep '^Found' <<< "$report")"

# Every preset the bundle declares, listed by name.
lv2_home="$(mktemp -d)"
ln -s "$(cd "$bundle" && pwd)" "$lv2_home/$(basename "$bundle")"
declared="$(grep -c "a pset:Preset" "$bundle/presets.ttl")"
listed="$(LV2_PATH="$lv2_home" lv2info "$uri" | awk '/^\tPresets:/ { on = 1; next } on && /^\t +[^ ]/ { n++; next } { on = 0 } END { print n + 0 }')"
rm -rf "$lv2_home"
if [ "$declared" -lt 1 ] || [ "$listed" -ne "$declared" ]; then
    echo "FAILED: the bundle declares $declared presets and lv2info lists $listed"
    exit 1
fi
echo "lv2info: lists the $listed presets"

# A JACK server of the check's own, so that neither a user's server nor another check is touched.
# JACK's machine-wide table has eight places: the check takes one of the eight names the tests in
# real hosts share, under the same lock they take (tests/daw/hostdesktop.py), waiting for a free one.
work="$(mktemp -d)"
locks=/dev/shm
[ -d "$locks" ] || locks="${TMPDIR:-/tmp}"
server=""
for _ in $(seq 240); do
    for slot in 0 1 2 3 4 5 6 7; do
        exec {jack_lock}>> "$locks/pulvex-jack-$slot.lock"
        if flock -n "$jack_lock"; then
            server="pulvex-$slot"
            break 2
        fi
        exec {jack_lock}>&-
    done
    sleep 0.5
done
[ -n "$server" ] || { echo "FAILED: no JACK server name free: eight servers of other tests are running"; exit 1; }
JACK_NO_AUDIO_RESERVATION=1 jackd -r -n "$server" -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 &
jack_pid=$!
trap 'kill "$jack_pid" 2>/dev/null; wait "$jack_pid" 2>/dev/null; rm -rf "$work"' EXIT
export JACK_DEFAULT_SERVER="$server" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
jack_wait --wait --server "$server" --timeout 20 > /dev/null && sleep 0.5 && kill -0 "$jack_pid" 2>/dev/null || {
    cat "$work/jackd.log"
    echo "FAILED: the JACK server with the dummy driver did not start"
    exit 1
}

# The bundle alone on the LV2 path, so that an installed copy with the same URI cannot stand in.
mkdir "$work/lv2"
ln -s "$(cd "$bundle" && pwd)" "$work/lv2/$(basename "$bundle")"
status=0
(sleep 3) | LV2_PATH="$work/lv2" timeout 30 jalv -n pulvex "$uri" > "$work/jalv.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || ! grep -q "^Block length: 512" "$work/jalv.log"; then
    cat "$work/jalv.log" "$work/jackd.log"
    echo "FAILED: jalv did not run the plug-in (exit status $status)"
    exit 1
fi
echo "jalv: loaded $uri and ran it for 3 s at 48 kHz in blocks of 512"

# A state folder as jalv saves one, holding the preset "Punchy Kick": its control port values and
# its state (the preset file is read to its end: a reader that stopped early would end the script
# through pipefail). jalv loads it and prints the values of the controls, as its console shows them.
mkdir "$work/state"
{
    head -4 "$bundle/presets.ttl" | tr -d '\r'
    echo
    tr -d '\r' < "$bundle/presets.ttl" | awk '/\/presets\/punchy-kick>$/ { on = 1; print "<>"; next } /^$/ { on = 0 } on'
} > "$work/state/state.ttl"
printf '%s\n' "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> ." "@prefix pset: <http://lv2plug.in/ns/ext/presets#> ." \
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> ." "" \
    "<state.ttl> a pset:Preset ; lv2:appliesTo <$uri> ; rdfs:seeAlso <state.ttl> ." > "$work/state/manifest.ttl"
(sleep 3) | LV2_PATH="$work/lv2" timeout 30 jalv -l "$work/state" -n pulvex "$uri" > "$work/jalv-state.log" 2>&1 || true
shown="$(awk '$2 == "=" { sub(/^> /, ""); values[$1] = $3 + 0 }
    END {
        split("attack sustain speed outputTrim bypass", names, " ")
        for (i = 1; i <= 5; ++i)
            printf "%s%s=%s", (i > 1 ? " " : ""), names[i], (names[i] in values ? sprintf("%g", values[names[i]]) : "none")
    }' "$work/jalv-state.log")"
expected="attack=60 sustain=-15 speed=45 outputTrim=-5 bypass=0"
if [ "$shown" != "$expected" ]; then
    cat "$work/jalv-state.log"
    echo "FAILED: after loading Punchy Kick, jalv's controls show $shown (expected $expected)"
    exit 1
fi
echo "jalv: loaded a state holding Punchy Kick, and its controls show $shown"
