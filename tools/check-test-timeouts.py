#!/usr/bin/env python3
"""Fails when a test registered with CTest in the given build folder has no time limit of its own,
so that a hang always fails within minutes and names the test.

Usage: tools/check-test-timeouts.py BUILD_FOLDER
"""
import json
import subprocess
import sys


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    listing = subprocess.run(["ctest", "--test-dir", sys.argv[1], "--show-only=json-v1"],
                             check=True, capture_output=True, text=True)
    tests = json.loads(listing.stdout).get("tests", [])
    unlimited = [test["name"] for test in tests
                 if not any(p.get("name") == "TIMEOUT" and float(p.get("value", 0)) > 0
                            for p in test.get("properties", []))]
    if not tests:
        print(f"no tests registered in {sys.argv[1]}", file=sys.stderr)
        return 1
    if unlimited:
        print("tests without a time limit:\n  " + "\n  ".join(unlimited), file=sys.stderr)
        return 1
    print(f"{len(tests)} tests, each with a time limit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
