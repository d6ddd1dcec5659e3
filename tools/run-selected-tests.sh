#!/usr/bin/env bash
# Runs the GoogleTest tests that a filter selects, and fails when it selects none: GoogleTest itself
# reports "0 tests, PASSED" then, so a renamed test would silently leave the run checking nothing.
# Usage: run-selected-tests.sh FILTER PROGRAM [ARGUMENTS...]
# where PROGRAM and its ARGUMENTS run the test program (through wine, say, or with its flags).
set -uo pipefail
filter="$1"
shift
selected="$("$@" --gtest_list_tests --gtest_filter="$filter" | tr -d '\r' | grep -c '^  ')"
if [ "$selected" -eq 0 ]; then
    echo "FAILED: the filter '$filter' selects no test of $*"
    exit 1
fi
exec "$@" --gtest_filter="$filter"
