#!/usr/bin/env python3
"""Writes the Debian changelog of the package from CHANGELOG.md (Keep a Changelog form).

Usage: debian-changelog.py CHANGELOG.md PACKAGE MAINTAINER OUTPUT

Each released version ("## [1.2.3] - 2026-12-18") becomes one entry, newest first; its items keep
their group ("Added: ..."). The unreleased section is left out.
"""
import datetime
import re
import sys
import textwrap


def entries(markdown):
    version = date = group = None
    items = []
    for line in markdown.splitlines():
        heading = re.match(r"^## \[(?P<version>[^\]]+)\](?: - (?P<date>\d{4}-\d{2}-\d{2}))?", line)
        if heading:
            if version and date:
                yield version, date, items
            version, date, group, items = heading["version"], heading["date"], None, []
        elif line.startswith("### "):
            group = line[4:].strip()
        elif line.startswith("- ") and version:
            items.append(f"{group}: {line[2:].strip()}" if group else line[2:].strip())
        elif line.startswith("  ") and items:
            items[-1] += " " + line.strip()
    if version and date:
        yield version, date, items


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    source, package, maintainer, output = sys.argv[1:]
    with open(source, encoding="utf-8") as file:
        found = list(entries(file.read()))
    if not found:
        sys.exit(f"{source} has no released version")
    text = []
    for version, date, items in found:
        when = datetime.datetime.strptime(date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
        text.append(f"{package} ({version}) unstable; urgency=medium\n\n")
        for item in items or ["Released."]:
            text.append(textwrap.fill(item, width=78, initial_indent="  * ", subsequent_indent="    ") + "\n")
        text.append(f"\n -- {maintainer}  {when.strftime('%a, %d %b %Y %H:%M:%S +0000')}\n\n")
    with open(output, "w", encoding="utf-8") as file:
        file.write("".join(text).rstrip("\n") + "\n")


if __name__ == "__main__":
    main()
