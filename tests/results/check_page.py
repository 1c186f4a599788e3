#!/usr/bin/env python3
"""Checks that a report page keeps the page conventions of results/REPORT-PAGE.md.

    check_page.py PAGE.html [--min-charts N]

The page must be pure ASCII, well-formed XML (a strict parser reads it), and
self-contained: no script, no <link>, <img>, <iframe>, <object> or <embed>,
no src attribute, no href other than "#..." in-page anchors, no "url(",
"@import" or "http" in a style sheet or an attribute value. Elements may be
in no namespace, the XHTML or the SVG namespace only. Every <svg> chart
needs a width and a height in pixels, and there must be at least N of them
(default 0).

Reads the page only. Exit code 0 with one line on standard output when the
page passes; otherwise each fault on standard error and exit code 1.
Python 3 standard library only.
"""

import argparse
import re
import sys
import xml.etree.ElementTree as ET

XHTML = "http://www.w3.org/1999/xhtml"
SVG = "http://www.w3.org/2000/svg"
FORBIDDEN_TAGS = {"script", "link", "img", "iframe", "object", "embed", "frame",
                  "frameset", "audio", "video", "source", "base", "image", "use",
                  "foreignObject", "feImage"}
# What a style sheet or an attribute value may not hold: each would make the
# page load something from outside itself.
OUTSIDE = re.compile(r"url\s*\(|@import|http|\bsrc\s*:", re.IGNORECASE)
PIXELS = re.compile(r"^[0-9]+(\.[0-9]+)?(px)?$")


def split_tag(tag):
    """The namespace and local name of an ElementTree tag."""
    if tag.startswith("{"):
        ns, local = tag[1:].split("}", 1)
        return ns, local
    return "", tag


def check_page(data, min_charts):
    """The faults of the page bytes `data` (a list of texts) and its chart count."""
    faults = []
    for offset, byte in enumerate(data):
        if byte > 0x7E or (byte < 0x20 and byte not in (0x09, 0x0A, 0x0D)):
            faults.append("byte 0x%02X at offset %d: the page must be printable ASCII"
                          % (byte, offset))
            break
    try:
        root = ET.fromstring(data)
    except ET.ParseError as e:
        return faults + ["not well-formed XML: %s" % e], 0
    if not data.lstrip().lower().startswith(b"<!doctype html>"):
        faults.append("the page does not start with <!DOCTYPE html>")
    ns, local = split_tag(root.tag)
    if local != "html":
        faults.append("the root element is <%s>, not <html>" % local)
    if not root.get("lang"):
        faults.append("<html> has no lang attribute")

    charts = 0
    metas = 0
    for element in root.iter():
        ns, local = split_tag(element.tag)
        where = "<%s>" % local
        if ns not in ("", XHTML, SVG):
            faults.append("%s is in the namespace %s" % (where, ns))
        if local in FORBIDDEN_TAGS:
            faults.append("%s loads or runs something: not allowed" % where)
        for name, value in element.attrib.items():
            _, attr = split_tag(name)
            if attr == "src" or attr.startswith("on"):
                faults.append("%s has the attribute %s" % (where, attr))
            elif attr == "href" and not value.startswith("#"):
                faults.append("%s links outside the page: href=\"%s\"" % (where, value))
            elif OUTSIDE.search(value):
                faults.append("%s %s=\"%s\" refers to something outside the page"
                              % (where, attr, value))
        if local == "style" and OUTSIDE.search(element.text or ""):
            faults.append("the style sheet refers to something outside the page (%s)"
                          % OUTSIDE.search(element.text).group(0))
        if local == "meta" and element.get("charset") is not None:
            metas += 1
            if element.get("charset").lower() != "utf-8":
                faults.append("<meta charset> is %s, not utf-8" % element.get("charset"))
        if local == "svg":
            charts += 1
            for size in ("width", "height"):
                value = element.get(size)
                if value is None or not PIXELS.match(value):
                    faults.append("chart %d: <svg> has no %s in pixels (%r)" % (charts, size, value))
    if metas != 1:
        faults.append("the page declares its character set %d times, not once" % metas)
    if charts < min_charts:
        faults.append("%d charts, expected at least %d" % (charts, min_charts))
    return faults, charts


def main(argv):
    parser = argparse.ArgumentParser(description="Check a report page.")
    parser.add_argument("page")
    parser.add_argument("--min-charts", type=int, default=0)
    args = parser.parse_args(argv)
    try:
        with open(args.page, "rb") as f:
            data = f.read()
    except OSError as e:
        print("check_page.py: cannot read %s: %s" % (args.page, e.strerror), file=sys.stderr)
        return 1
    faults, charts = check_page(data, args.min_charts)
    for fault in faults:
        print("check_page.py: %s: %s" % (args.page, fault), file=sys.stderr)
    if faults:
        return 1
    print("check_page.py: %s: well-formed, self-contained, %d charts" % (args.page, charts))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
