#!/usr/bin/env python3
"""Writes the icon files of the executable's resources from the pictures drawn
as text in src/core/picture/DesignPictures.h. Run it again after changing one.

- tarnlink.ico: the application picture, 16x16 as drawn and 32x32 doubled, 32-bit with alpha.
- fallback.ico: the stand-in for a missing entry picture (resource "Icon_2"),
  one 16x16 picture in 4-bit, 8-bit and 32-bit colour.
"""
import pathlib
import re
import struct

root = pathlib.Path(__file__).resolve().parent.parent
header = (root / "src/core/picture/DesignPictures.h").read_text()
palette = {m[0]: (int(m[1]), int(m[2]), int(m[3]))
           for m in re.findall(r"\{'(.)', MakePixel\((\d+), (\d+), (\d+)\)\}", header)}

# The 16 colours of the standard 4-bit palette.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
       (0, 255, 255), (255, 255, 255)]


def art(name):
    rows = re.findall(r'"([^"]{16})"', re.search(name + r" = \{(.*?)\};", header, re.S).group(1))
    assert len(rows) == 16
    return rows


def mask_bytes(rows, scale):
    size = 16 * scale
    stride = ((size + 31) // 32) * 4
    out = b""
    for y in range(size - 1, -1, -1):  # bottom-up
        row = bytearray(stride)
        for x in range(size):
            if rows[y // scale][x // scale] == ".":
                row[x // 8] |= 0x80 >> (x % 8)
        out += bytes(row)
    return out


def header_bytes(size, bits, colours):
    return struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, colours, 0)


def image32(rows, scale=1):
    size = 16 * scale
    pixels = b""
    for y in range(size - 1, -1, -1):
        for x in range(size):
            symbol = rows[y // scale][x // scale]
            if symbol == ".":
                pixels += struct.pack("<I", 0)  # transparent
                continue
            r, g, b = palette[symbol]
            pixels += struct.pack("<BBBB", b, g, r, 255)
    return size, 0, 32, header_bytes(size, 32, 0) + pixels + mask_bytes(rows, scale)


def nearest(colour, table):
    return min(range(len(table)), key=lambda i: sum((a - b) ** 2 for a, b in zip(colour, table[i])))


def image_indexed(rows, bits):
    table = VGA if bits == 4 else sorted({palette[s] for row in rows for s in row if s != "."}) + [(0, 0, 0)]
    table += [(0, 0, 0)] * ((1 << bits) - len(table))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table)
    stride = ((16 * bits + 31) // 32) * 4
    pixels = b""
    for y in range(15, -1, -1):
        indexes = [0 if s == "." else nearest(palette[s], table) for s in rows[y]]
        row = bytearray(stride)
        for x, index in enumerate(indexes):
            if bits == 8:
                row[x] = index
            else:
                row[x // 2] |= index << (4 if x % 2 == 0 else 0)
        pixels += bytes(row)
    count = 16 if bits == 4 else 0  # 0 in the directory means 256 colours
    return 16, count, bits, header_bytes(16, bits, 1 << bits) + colours + pixels + mask_bytes(rows, 1)


def write_icon(path, images):
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    data = b""
    for size, colours, bits, blob in images:
        directory += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bits, len(blob), offset + len(data))
        data += blob
    path.write_bytes(directory + data)


application = art("kApplicationPicture")
write_icon(root / "resources/tarnlink.ico", [image32(application, 1), image32(application, 2)])
fallback = art("kFallbackPicture")
write_icon(root / "resources/fallback.ico", [image_indexed(fallback, 4), image_indexed(fallback, 8), image32(fallback)])
