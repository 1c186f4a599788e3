#!/usr/bin/env python3
"""The report checkers themselves: the faults check_page.py must find, the
PNG decoding of render_page.py (every filter type), its chart bands and PDF
pages, and how render_page.py fails without Chromium.

    check_tools_test.py        (Python 3 standard library only)
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import check_page  # noqa: E402
import render_page  # noqa: E402

GOOD_PAGE = """<!DOCTYPE html>
<html xmlns="http://www.w3.org/1999/xhtml" lang="de">
<head><meta charset="utf-8"/><title>t</title><style>{style}</style></head>
<body><h1>F&#228;lle</h1><a href="#chart-1">x</a>{body}
<svg xmlns="http://www.w3.org/2000/svg" width="680" height="120" viewBox="0 0 680 120">
<rect x="0" y="0" width="10" height="10" fill="#1f5f99"/></svg>
</body></html>
"""


def page(body="", style="body { color: #000; }"):
    return GOOD_PAGE.format(body=body, style=style).encode("ascii")


class CheckPageTest(unittest.TestCase):
    def test_good_page_passes(self):
        self.assertEqual(check_page.check_page(page(), 1), ([], 1))

    def test_faults(self):
        cases = [
            (page("<p>a<br></p>"), 0, "not well-formed XML"),
            (page("<p>A & B</p>"), 0, "not well-formed XML"),
            (page().replace(b"<!DOCTYPE html>", b""), 0, "<!DOCTYPE html>"),
            (page().replace(b"F&#228;lle", "F\u00e4lle".encode("utf-8")), 0, "byte 0xC3"),
            (page().replace(b' lang="de"', b""), 0, "no lang"),
            (page("<script>1</script>"), 0, "<script> loads or runs"),
            (page('<link rel="stylesheet" href="#x"/>'), 0, "<link> loads"),
            (page('<img src="a.png" alt=""/>'), 0, "<img> loads"),
            (page('<p src="a.png">x</p>'), 0, "attribute src"),
            (page('<p onclick="x()">x</p>'), 0, "attribute onclick"),
            (page('<a href="http://example.org/">x</a>'), 0, "links outside the page"),
            (page('<a href="report2.html">x</a>'), 0, "links outside the page"),
            (page('<p style="background: url(a.png)">x</p>'), 0, "refers to something outside"),
            (page('<p title="see https://example.org">x</p>'), 0, "refers to something outside"),
            (page(style="@import 'a.css';"), 0, "style sheet refers"),
            (page(style="body { background: URL( 'a.png' ) }"), 0, "style sheet refers"),
            (page('<x:p xmlns:x="urn:other">x</x:p>'), 0, "namespace urn:other"),
            (page().replace(b'width="680" ', b""), 0, "no width"),
            (page().replace(b'height="120" ', b'height="50%" '), 0, "no height"),
            (page('<meta charset="latin1"/>'), 0, "declares its character set 2 times"),
            (page(), 2, "1 charts, expected at least 2"),
        ]
        for data, min_charts, fault in cases:
            with self.subTest(fault=fault):
                faults, _ = check_page.check_page(data, min_charts)
                self.assertTrue(any(fault in f for f in faults), faults)

    def test_program_reports_on_standard_error(self):
        with tempfile.TemporaryDirectory() as d:
            name = os.path.join(d, "p.html")
            with open(name, "wb") as f:
                f.write(page("<script>1</script>"))
            done = subprocess.run([sys.executable, os.path.join(HERE, "check_page.py"), name],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(done.stdout, "")
            self.assertIn("<script> loads or runs something", done.stderr)
            missing = subprocess.run([sys.executable, os.path.join(HERE, "check_page.py"),
                                      os.path.join(d, "none.html")], capture_output=True, text=True)
            self.assertEqual(missing.returncode, 1)
            self.assertIn("cannot read", missing.stderr)


def filter_row(kind, row, prior, bpp):
    """The PNG filter `kind` applied to one scan line (the encoder's side)."""
    out = bytearray(len(row))
    for i in range(len(row)):
        left = row[i - bpp] if i >= bpp else 0
        up = prior[i]
        up_left = prior[i - bpp] if i >= bpp else 0
        predictor = [0, left, up, (left + up) >> 1, render_page._paeth(left, up, up_left)][kind]
        out[i] = (row[i] - predictor) & 0xFF
    return bytes(out)


def encode_png(width, rows, channels, kinds, interlace=0, depth=8):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw, prior = b"", bytes(width * channels)
    for y, row in enumerate(rows):
        kind = kinds[y % len(kinds)]
        raw += bytes([kind]) + filter_row(kind, row, prior, channels)
        prior = row
    header = struct.pack(">IIBBBBB", width, len(rows), depth, {3: 2, 4: 6}[channels], 0, 0,
                         interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class PngTest(unittest.TestCase):
    def test_every_filter_type(self):
        for channels in (3, 4):
            width = 7
            rows = [bytes((x * 37 + y * 91 + c * 53 + x * y * 11) & 0xFF
                          for x in range(width) for c in range(channels)) for y in range(11)]
            for kinds in ([0], [1], [2], [3], [4], [0, 1, 2, 3, 4]):
                with self.subTest(channels=channels, kinds=kinds):
                    data = encode_png(width, rows, channels, kinds)
                    self.assertEqual(render_page.decode_png(data), (width, 11, channels, rows))

    def test_refused_images(self):
        rows = [bytes(6)] * 2
        for data, fault in [
            (b"GIF89a", "not a PNG"),
            (encode_png(2, rows, 3, [0], interlace=1), "interlace 1"),
            (encode_png(2, rows, 3, [0], depth=16), "depth 16"),
            (encode_png(2, rows, 3, [0])[:-18], "cut short"),
        ]:
            with self.subTest(fault=fault):
                with self.assertRaises(render_page.Fault) as caught:
                    render_page.decode_png(data)
                self.assertIn(fault, str(caught.exception))

    def test_colour_bands_one_per_chart(self):
        white, bar = b"\xff\xff\xff", b"\x1f\x5f\x99"
        near = b"\x22\x5c\x9c"  # within the tolerance
        width = 20
        rows = [white * width] * 100
        for y in range(10, 30):  # chart 1: two bars 5 rows apart
            if y % 10 < 5:
                rows[y] = white * 2 + bar * 10 + white * 8
        for y in range(70, 80):  # chart 2, 40 rows below
            rows[y] = white * 5 + near * 14 + white
        bands = render_page.colour_bands(width, 3, rows, (0x1F, 0x5F, 0x99))
        self.assertEqual(bands, [(2, 10, 11, 24), (5, 70, 18, 79)])
        self.assertLess(render_page.ink_share(width, 100, 3, rows), 0.2)

    def test_pdf_pages(self):
        pdf = (b"%PDF-1.4\n1 0 obj\n<< /Type /Pages /Count 2 >>\nendobj\n"
               b"2 0 obj\n<< /Type /Page /MediaBox [0 0 594.96 841.92] >>\nendobj\n"
               b"3 0 obj\n<</Type/Page/MediaBox[0 0 612 792]>>\nendobj\n")
        self.assertEqual(render_page.pdf_pages(pdf), [(594.96, 841.92), (612.0, 792.0)])
        with self.assertRaises(render_page.Fault):
            render_page.pdf_pages(b"<html>")


class RenderProgramTest(unittest.TestCase):
    def run_render(self, args, env=None):
        return subprocess.run([sys.executable, os.path.join(HERE, "render_page.py")] + args,
                              capture_output=True, text=True, env=env)

    def test_texts_outside_their_chart(self):
        # Chromium lays the page out: one label reaches left of its chart, the
        # other chart's text stays inside.
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="50" '
               'viewBox="0 0 200 50"><text x="%d" y="20" text-anchor="end">%s</text></svg>')
        body = (svg % (10, "DISCHARGE_BEFORE_ADMISSION") + svg % (195, "AB")).encode("ascii")
        chromium = render_page.find_chromium(None)
        with tempfile.TemporaryDirectory() as d:
            page_bytes = b"<!DOCTYPE html>\n<html><body>" + body + b"</body></html>\n"
            measured, faults = render_page.texts_outside(chromium, d, page_bytes, (760, 400), 120)
        self.assertEqual(measured, 2)
        self.assertEqual(len(faults), 1, faults)
        self.assertTrue(faults[0].startswith('chart 1: the text "DISCHARGE_BEFORE_ADMISSION"'),
                        faults)

    def test_fails_without_chromium(self):
        with tempfile.TemporaryDirectory() as d:
            name = os.path.join(d, "p.html")
            with open(name, "wb") as f:
                f.write(page())
            env = dict(os.environ, PATH=os.path.join(d, "no-such-folder"))
            done = self.run_render([name, os.path.join(d, "p.png")], env)
            self.assertEqual(done.returncode, 1)
            self.assertIn("Chromium is not installed", done.stderr)
            named = self.run_render([name, os.path.join(d, "p.png"), "--chromium",
                                     os.path.join(d, "chromium")])
            self.assertEqual(named.returncode, 1)
            self.assertIn("does not exist or cannot be run", named.stderr)
            self.assertEqual(os.listdir(d), ["p.html"])

    def test_refuses_to_write_over_the_page(self):
        with tempfile.TemporaryDirectory() as d:
            name = os.path.join(d, "p.html")
            with open(name, "wb") as f:
                f.write(page())
            os.link(name, os.path.join(d, "same.png"))
            for out in ([name], [os.path.join(d, "same.png")],
                        [os.path.join(d, "x.png"), "--pdf", name]):
                with self.subTest(out=out):
                    done = self.run_render([name] + out)
                    self.assertEqual(done.returncode, 1)
                    self.assertIn("is the page itself; nothing was written", done.stderr)
            with open(name, "rb") as f:
                self.assertEqual(f.read(), page())


if __name__ == "__main__":
    unittest.main()
