#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Converts the 24/32-bit XWD screen file that Xvfb keeps (-fbdir) to a PNG, cropped to what is
not the black root window. Standard library only: screenshot.sh runs where nothing else is."""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _version, _format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if bits_per_pixel != 32:
        sys.exit("xwd_to_png: only 32 bits per pixel are handled, not %d" % bits_per_pixel)
    start = header_size + ncolors * 12
    order = "<" if byte_order == 0 else ">"
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        pixels = struct.unpack(order + "%dI" % width, line)
        rows.append([((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in pixels])
    return width, height, rows


def crop(rows):
    lit = [(x, y) for y, row in enumerate(rows) for x, px in enumerate(row) if px != (0, 0, 0)]
    if not lit:
        return rows
    xs = [x for x, _ in lit]
    ys = [y for _, y in lit]
    return [row[min(xs):max(xs) + 1] for row in rows[min(ys):max(ys) + 1]]


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    open(path, "wb").write(png)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: xwd_to_png.py SCREEN.xwd OUT.png")
    _w, _h, screen = read_xwd(sys.argv[1])
    write_png(sys.argv[2], crop(screen))
