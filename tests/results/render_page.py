#!/usr/bin/env python3
"""Renders a report page in headless Chromium and checks what a reader sees.

    render_page.py PAGE.html OUT.png [--pdf OUT.pdf] [--min-charts N]
                   [--min-chart-box WxH] [--bar-colour RRGGBB] [--chromium PATH]

1. A screenshot of the page (window --window-size, default 760x3200) is
   written to OUT.png. The page must not be blank (--min-ink, the share of
   pixels that are not white), and the charts must have their size: the
   pixels of the bar colour (--bar-colour, the builder's accent colour) form
   bands one above the other, one per chart, each at least --min-chart-box
   pixels wide and high, and at least --min-charts of them.
2. The page printed to PDF (A4) must be a PDF file with at least one page,
   each page of A4 size. It is kept only when --pdf names a file.
3. No text of a chart is drawn outside the chart's box: a copy of the page
   with a script added (the page itself has none) measures every <text> of
   every <svg> as laid out in Chromium against its <svg> and reports each
   one that reaches out of it by more than half a pixel.

Chromium runs from an argument list (no shell), with a time limit, and with
a HOME and profile of its own in a temporary folder, so it runs as root and
leaves nothing behind. Without Chromium the check fails. The output files
are written whole or not at all (a temporary name, then renamed); neither may
be the page itself. Exit code 0 with a summary on standard output when every
check passes; otherwise each fault on standard error and exit code 1.
Python 3 standard library only.
"""

import argparse
import html
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

PROGRAM = "render_page.py"
A4_POINTS = (595.28, 841.89)


class Fault(Exception):
    """A fault that ends the check, with its text."""


# --- PNG ------------------------------------------------------------------

def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _add_bytes(x, y):
    """x + y byte by byte, modulo 256 (both of one length)."""
    n = len(x)
    a, b = int.from_bytes(x, "big"), int.from_bytes(y, "big")
    low = int.from_bytes(b"\x7f" * n, "big")
    high = int.from_bytes(b"\x80" * n, "big")
    return ((a & low) + (b & low) ^ ((a ^ b) & high)).to_bytes(n, "big")


def unfilter_row(kind, row, prior, bpp):
    """One scan line with its filter (0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth) undone."""
    if kind == 0:
        return bytes(row)
    if kind == 2:
        return _add_bytes(row, prior)
    out = bytearray(row)
    n = len(out)
    if kind == 1:
        for i in range(bpp, n):
            out[i] = (out[i] + out[i - bpp]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = out[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + ((left + prior[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(n):
            if i >= bpp:
                out[i] = (out[i] + _paeth(out[i - bpp], prior[i], prior[i - bpp])) & 0xFF
            else:
                out[i] = (out[i] + prior[i]) & 0xFF
    else:
        raise Fault("PNG scan line with unknown filter type %d" % kind)
    return bytes(out)


def decode_png(data):
    """(width, height, channels, rows) of an 8-bit RGB or RGBA PNG without interlace."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Fault("not a PNG file")
    pos, header, idat = 8, None, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise Fault("PNG chunk %r cut short" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None or not idat:
        raise Fault("PNG without IHDR or IDAT")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise Fault("PNG of depth %d, colour type %d, interlace %d: expected 8-bit RGB or RGBA, "
                    "not interlaced" % (depth, colour, interlace))
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error as e:
        raise Fault("PNG image data does not inflate: %s" % e)
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise Fault("PNG image data holds %d bytes, expected %d" % (len(raw), height * (stride + 1)))
    rows, prior = [], bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        prior = unfilter_row(raw[start], raw[start + 1:start + 1 + stride], prior, channels)
        rows.append(prior)
    return width, height, channels, rows


# --- what the screenshot shows --------------------------------------------

def ink_share(width, height, channels, rows):
    """The share of pixels that are not (nearly) white."""
    ink = 0
    for row in rows:
        for x in range(0, width * channels, channels):
            if row[x] < 235 or row[x + 1] < 235 or row[x + 2] < 235:
                ink += 1
    return ink / float(width * height)


def colour_bands(width, channels, rows, colour, tolerance=6, gap=30):
    """The boxes (x0, y0, x1, y1) of the pixels of `colour`, one per band of
    rows that holds them; rows without the colour for `gap` rows part bands."""
    r0, g0, b0 = colour
    bands, current, last_y = [], None, None
    for y, row in enumerate(rows):
        xs = [x // channels for x in range(0, width * channels, channels)
              if abs(row[x] - r0) <= tolerance and abs(row[x + 1] - g0) <= tolerance
              and abs(row[x + 2] - b0) <= tolerance]
        if not xs:
            continue
        if current is not None and y - last_y > gap:
            bands.append(current)
            current = None
        if current is None:
            current = [xs[0], y, xs[-1], y]
        else:
            current = [min(current[0], xs[0]), current[1], max(current[2], xs[-1]), y]
        last_y = y
    if current is not None:
        bands.append(current)
    return [tuple(b) for b in bands]


def pdf_pages(data):
    """The page sizes (width, height in points) of a PDF file's page objects."""
    if not data.startswith(b"%PDF-"):
        raise Fault("the PDF file does not start with %PDF-")
    pages = []
    for match in re.finditer(rb"/Type\s*/Page(?![a-zA-Z])", data):
        obj_start = data.rfind(b" obj", 0, match.start())
        obj_end = data.find(b"endobj", match.end())
        box = re.search(rb"/MediaBox\s*\[\s*([-0-9. ]+)\]", data[obj_start:obj_end])
        size = None
        if box:
            x0, y0, x1, y1 = (float(v) for v in box.group(1).split())
            size = (x1 - x0, y1 - y0)
        pages.append(size)
    return pages


# --- texts outside their chart --------------------------------------------

# Added before </body> of a copy of the page; writes what it finds between
# the marks into the page, which Chromium's --dump-dom gives back.
TEXT_CHECK_SCRIPT = """<script>
window.addEventListener('load', function () {
  var out = [];
  document.querySelectorAll('svg').forEach(function (svg, i) {
    var box = svg.getBoundingClientRect();
    svg.querySelectorAll('text').forEach(function (t) {
      var r = t.getBoundingClientRect();
      if (r.width === 0 && r.height === 0) return;
      if (r.left < box.left - 0.5 || r.right > box.right + 0.5 ||
          r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5)
        out.push('chart ' + (i + 1) + ': the text "' + t.textContent + '" spans ' +
                 [r.left - box.left, r.top - box.top, r.right - box.left,
                  r.bottom - box.top].map(Math.round).join(',') +
                 ', outside the box 0,0,' + Math.round(box.width) + ',' +
                 Math.round(box.height));
    });
  });
  var pre = document.createElement('pre');
  pre.textContent = 'TEXTCHECK<' + document.querySelectorAll('svg').length + '|' +
                    out.join('\\n') + '>TEXTCHECK';
  document.body.appendChild(pre);
});
</script>
"""


def texts_outside(chromium, scratch, page_bytes, window, timeout):
    """(charts measured, faults): every chart text that reaches out of its <svg>."""
    copy = os.path.join(scratch, "text_check.html")
    at = page_bytes.rfind(b"</body>")
    if at < 0:
        raise Fault("the page has no </body>")
    with open(copy, "wb") as f:
        f.write(page_bytes[:at] + TEXT_CHECK_SCRIPT.encode("ascii") + page_bytes[at:])
    done = run_chromium(chromium, scratch, ["--window-size=%d,%d" % window,
                                            "--virtual-time-budget=5000", "--dump-dom"],
                        "file://" + copy, timeout)
    dom = html.unescape(done.stdout.decode("utf-8", "replace"))
    found = re.search(r"TEXTCHECK<([0-9]+)\|(.*?)>TEXTCHECK", dom, re.S)
    if not found:
        raise Fault("Chromium gave no measure of the chart texts (exit code %d)" % done.returncode)
    faults = [line for line in found.group(2).split("\n") if line]
    return int(found.group(1)), faults


# --- running Chromium -----------------------------------------------------

def find_chromium(named):
    if named:
        if os.path.isfile(named) and os.access(named, os.X_OK):
            return named
        raise Fault("the Chromium program %s does not exist or cannot be run" % named)
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise Fault("Chromium is not installed (no chromium on PATH): install Debian's chromium "
                "package (.ci/install-deps) or name the program with --chromium")


def run_chromium(chromium, scratch, extra, url, timeout):
    home = os.path.join(scratch, "home")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home)
    args = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
            "--no-first-run", "--disable-extensions", "--disable-dev-shm-usage",
            "--force-device-scale-factor=1",
            "--user-data-dir=" + os.path.join(scratch, "profile")] + extra + [url]
    try:
        done = subprocess.run(args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Fault("Chromium did not finish within %d seconds" % timeout)
    except OSError as e:
        raise Fault("cannot start Chromium (%s): %s" % (chromium, e.strerror))
    return done


def render(chromium, scratch, page_url, flag, out_name, window, timeout):
    """Runs Chromium with `flag`=<scratch file> and returns that file's bytes."""
    target = os.path.join(scratch, out_name)
    done = run_chromium(chromium, scratch, ["--window-size=%d,%d" % window, flag + "=" + target],
                        page_url, timeout)
    if not os.path.isfile(target) or os.path.getsize(target) == 0:
        tail = done.stderr.decode("utf-8", "replace").strip().splitlines()[-5:]
        raise Fault("Chromium (exit code %d) wrote no %s; its last messages:\n  %s"
                    % (done.returncode, out_name, "\n  ".join(tail)))
    with open(target, "rb") as f:
        return f.read()


def same_file(a, b):
    if os.path.abspath(a) == os.path.abspath(b):
        return True
    try:
        return os.path.samefile(a, b)
    except OSError:
        return False


def write_whole(name, data):
    """Writes `name` under a temporary name beside it, then renames it."""
    temp = "%s.render-%d.tmp" % (name, os.getpid())
    try:
        with open(temp, "wb") as f:
            f.write(data)
        os.replace(temp, name)
    except OSError as e:
        try:
            os.remove(temp)
        except OSError:
            pass
        raise Fault("cannot write %s: %s" % (name, e.strerror))


def parse_box(text):
    match = re.fullmatch(r"([0-9]+)x([0-9]+)", text)
    if not match:
        raise argparse.ArgumentTypeError("expected WxH, e.g. 250x60")
    return int(match.group(1)), int(match.group(2))


def parse_colour(text):
    if not re.fullmatch(r"#?[0-9a-fA-F]{6}", text):
        raise argparse.ArgumentTypeError("expected RRGGBB, e.g. 1f5f99")
    value = text.lstrip("#")
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


def check(args):
    """Renders and checks; returns the summary line, raises Fault."""
    page = os.path.abspath(args.page)
    if not os.path.isfile(page):
        raise Fault("the page %s does not exist or is not a file" % args.page)
    for out in [args.png] + ([args.pdf] if args.pdf else []):
        if same_file(out, page):
            raise Fault("the output %s is the page itself; nothing was written" % out)
    chromium = find_chromium(args.chromium)
    url = "file://" + page
    scratch = tempfile.mkdtemp(prefix="render_page-")
    try:
        png = render(chromium, scratch, url, "--screenshot", "shot.png", args.window_size,
                     args.timeout)
        pdf = render(chromium, scratch, url, "--print-to-pdf", "page.pdf", args.window_size,
                     args.timeout)
        with open(page, "rb") as f:
            measured, outside = texts_outside(chromium, scratch, f.read(), args.window_size,
                                              args.timeout)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    write_whole(args.png, png)
    if args.pdf:
        write_whole(args.pdf, pdf)

    faults = list(outside)
    width, height, channels, rows = decode_png(png)
    ink = ink_share(width, height, channels, rows)
    if ink < args.min_ink:
        faults.append("the screenshot is nearly blank: %.2f %% of its pixels are not white "
                      "(at least %.2f %% expected)" % (ink * 100, args.min_ink * 100))
    bands = colour_bands(width, channels, rows, args.bar_colour)
    min_w, min_h = args.min_chart_box
    for n, (x0, y0, x1, y1) in enumerate(bands, 1):
        if x1 - x0 + 1 < min_w or y1 - y0 + 1 < min_h:
            faults.append("chart %d: its bars cover %dx%d pixels at (%d,%d), at least %dx%d "
                          "expected" % (n, x1 - x0 + 1, y1 - y0 + 1, x0, y0, min_w, min_h))
    if len(bands) < args.min_charts:
        faults.append("%d charts with bars in the colour #%02x%02x%02x seen, at least %d expected"
                      % ((len(bands),) + args.bar_colour + (args.min_charts,)))
    if bands and bands[-1][3] >= height - 2:
        faults.append("the bars reach the bottom of the %dx%d window: the page is longer than the "
                      "screenshot (raise --window-size)" % (width, height))

    pages = pdf_pages(pdf)
    if not pages:
        faults.append("the PDF has no page")
    for n, size in enumerate(pages, 1):
        if size is None or abs(size[0] - A4_POINTS[0]) > 2 or abs(size[1] - A4_POINTS[1]) > 2:
            faults.append("PDF page %d is %s points, not A4 (595 x 842)" % (n, size))
    if faults:
        raise Fault("\n".join(faults))
    boxes = ", ".join("%dx%d" % (b[2] - b[0] + 1, b[3] - b[1] + 1) for b in bands)
    return ("%dx%d screenshot, %.1f %% ink, %d charts (bars %s), texts of %d charts inside "
            "their box, PDF of %d A4 pages"
            % (width, height, ink * 100, len(bands), boxes, measured, len(pages)))


def main(argv):
    parser = argparse.ArgumentParser(description="Render a report page and check it.")
    parser.add_argument("page")
    parser.add_argument("png", metavar="OUT.png")
    parser.add_argument("--pdf", metavar="OUT.pdf", help="keep the printed PDF here")
    parser.add_argument("--window-size", type=parse_box, default=(760, 3200), metavar="WxH")
    parser.add_argument("--min-charts", type=int, default=1)
    parser.add_argument("--min-chart-box", type=parse_box, default=(150, 40), metavar="WxH")
    parser.add_argument("--min-ink", type=float, default=0.02)
    parser.add_argument("--bar-colour", type=parse_colour, default=(0x1F, 0x5F, 0x99))
    parser.add_argument("--chromium", help="the Chromium program (default: chromium on PATH)")
    parser.add_argument("--timeout", type=int, default=120, help="seconds per Chromium run")
    args = parser.parse_args(argv)
    try:
        summary = check(args)
    except Fault as e:
        for line in str(e).splitlines():
            print("%s: %s: %s" % (PROGRAM, args.page, line), file=sys.stderr)
        return 1
    print("%s: %s: %s" % (PROGRAM, args.page, summary))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
