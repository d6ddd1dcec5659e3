# Sourced by the release checks. release_input BUILD NAME prints a value from the
# release-inputs.cmake that the build in BUILD wrote (its version, identity and artefact paths).
release_input() {
    local value
    value="$(sed -n "s/^set($2 \"\\(.*\\)\")\$/\\1/p" "$1/release-inputs.cmake")"
    if [ -z "$value" ]; then
        echo "$1/release-inputs.cmake gives no $2" >&2
        return 1
    fi
    printf '%s\n' "$value"
}
