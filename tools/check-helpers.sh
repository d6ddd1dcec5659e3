# Sourced by the check scripts (check-windows-module.sh and the release checks).

# release_input BUILD NAME: a value from the release-inputs.cmake that the build in BUILD wrote (its
# version, identity and artefact paths).
release_input() {
    local value
    value="$(sed -n "s/^set($2 \"\\(.*\\)\")\$/\\1/p" "$1/release-inputs.cmake")"
    if [ -z "$value" ]; then
        echo "$1/release-inputs.cmake gives no $2" >&2
        return 1
    fi
    printf '%s\n' "$value"
}

# check DESCRIPTION COMMAND...: runs the command, prints "ok" or "FAILED" with the description, and
# counts the failures, so that one run reports every check.
failed_checks=0
check() {
    local description="$1"
    shift
    if "$@"; then
        echo "ok: $description"
    else
        echo "FAILED: $description"
        failed_checks=$((failed_checks + 1))
    fi
}

# finish_checks WHAT: the closing line, and a failing status when any check failed.
finish_checks() {
    if [ "$failed_checks" -ne 0 ]; then
        echo "$1: $failed_checks check(s) failed"
        exit 1
    fi
    echo "$1: every check passed"
}

# release_check_arguments "$@": a release check's two arguments, ARTEFACTS_DIR and BUILD_DIR, into
# artefacts and build; and the identity of the release from that build: version, product, vendor,
# short_name ("Pulvex", which names the artefacts) and class_id (the VST3 processor's class ID).
release_check_arguments() {
    if [ $# -ne 2 ]; then
        echo "usage: $0 ARTEFACTS_DIR BUILD_DIR" >&2
        exit 2
    fi
    artefacts="$(realpath "$1")"
    build="$(realpath "$2")"
    version="$(release_input "$build" PULVEX_VERSION)"
    product="$(release_input "$build" PULVEX_PRODUCT_NAME)"
    vendor="$(release_input "$build" PULVEX_COMPANY_NAME)"
    short_name="${product#"$vendor "}"
    class_id="$(release_input "$build" PULVEX_VST3_PROCESSOR_CLASS_ID)"
}

# manual_paths PREFIX: the paths both user manuals name in backticks that start with PREFIX, once
# each, without the arguments a command line gives them and without those that hold a version
# placeholder, one a line.
manual_paths() {
    local manuals="$(dirname "${BASH_SOURCE[0]}")/../docs/manual"
    grep -oh '`[^`]*`' "$manuals/en.md" "$manuals/es.md" | tr -d '`' | grep -F -- "$1" | grep -v '@' |
        awk -v prefix="$1" 'index($0, prefix) == 1' | sed 's/ --.*$//' | sort -u
}
