#!/usr/bin/env python3
"""Checks the built manual (tools/build-manual.sh) in both languages:
  - each HTML file stands alone: every picture and style is embedded, nothing is fetched;
  - every link inside it leads to a heading that exists, and no picture is missing;
  - each PDF has its pages, and its first two pages are drawn into pages-<language>.png beside it
    (pdftoppm), for a person to look at.

Usage: check-manual.py MANUAL_FOLDER
"""
import html.parser
import os
import re
import subprocess
import sys

LANGUAGES = ("en", "es")


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids, self.anchors, self.images, self.external = set(), [], [], []

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if "id" in attributes:
            self.ids.add(attributes["id"])
        if tag == "a" and attributes.get("href", "").startswith("#"):
            self.anchors.append(attributes["href"][1:])
        if tag == "img":
            self.images.append(attributes.get("src", ""))
        if tag in ("link", "script") and (attributes.get("href") or attributes.get("src")):
            self.external.append(attributes.get("href") or attributes.get("src"))


def check_html(path, faults):
    with open(path, encoding="utf-8") as file:
        text = file.read()
    links = Links()
    links.feed(text)
    if len(links.images) < 10:
        faults.append(f"{path}: {len(links.images)} pictures, expected the window, its five parts, two plots, "
                      "the hit and the signal's path")
    for source in links.images:
        if not source.startswith("data:image/"):
            faults.append(f"{path}: a picture is not embedded: {source[:80]}")
    for reference in links.external:
        if not reference.startswith("data:"):
            faults.append(f"{path}: fetches {reference[:80]}")
    for anchor in links.anchors:
        if anchor not in links.ids:
            faults.append(f"{path}: a link leads to #{anchor}, which is no heading")
    if re.search(r"@VERSION@", text):
        faults.append(f"{path}: the version was not filled in")
    return len(links.images), len(links.anchors)


def check_pdf(path, folder, language, faults):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True)
    pages = int(re.search(r"^Pages:\s+(\d+)", info.stdout, re.M).group(1)) if info.returncode == 0 else 0
    if pages < 8:
        faults.append(f"{path}: {pages} pages")
        return pages
    prefix = os.path.join(folder, f"page-{language}")
    subprocess.run(["pdftoppm", "-r", "60", "-png", "-f", "1", "-l", "2", path, prefix], check=True)
    return pages


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    faults = []
    for language in LANGUAGES:
        html_path = os.path.join(folder, f"pulvex-manual-{language}.html")
        pdf_path = os.path.join(folder, f"pulvex-manual-{language}.pdf")
        for path in (html_path, pdf_path):
            if not os.path.isfile(path):
                faults.append(f"{path} is missing")
        if faults:
            continue
        pictures, anchors = check_html(html_path, faults)
        pages = check_pdf(pdf_path, folder, language, faults)
        print(f"{language}: HTML {os.path.getsize(html_path) // 1024} KiB with {pictures} embedded pictures and "
              f"{anchors} links inside; PDF {os.path.getsize(pdf_path) // 1024} KiB, {pages} pages")
    for fault in faults:
        print(f"FAILED: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
