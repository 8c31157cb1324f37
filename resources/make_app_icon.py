#!/usr/bin/env python3
"""Writes resources/tarnlink.ico from the application picture drawn as text in
src/core/picture/DesignPictures.h: 16x16 as drawn and 32x32 doubled, 32-bit
with alpha. Run it again after changing the picture."""
import pathlib
import re
import struct

root = pathlib.Path(__file__).resolve().parent.parent
header = (root / "src/core/picture/DesignPictures.h").read_text()
palette = {m[0]: int(m[1]) << 16 | int(m[2]) << 8 | int(m[3])
           for m in re.findall(r"\{'(.)', MakePixel\((\d+), (\d+), (\d+)\)\}", header)}
art = re.search(r"kApplicationPicture = \{(.*?)\};", header, re.S).group(1)
rows = re.findall(r'"([^"]{16})"', art)
assert len(rows) == 16


def image(scale):
    size = 16 * scale
    pixels = []
    for y in range(size - 1, -1, -1):  # bottom-up rows
        for x in range(size):
            symbol = rows[y // scale][x // scale]
            if symbol == ".":
                pixels.append(struct.pack("<I", 0))
            else:
                pixels.append(struct.pack("<I", 0xFF000000 | palette[symbol]))
    mask_row = ((size + 31) // 32) * 4
    mask = b""
    for y in range(size - 1, -1, -1):
        row = bytearray(mask_row)
        for x in range(size):
            if rows[y // scale][x // scale] == ".":
                row[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return size, info + b"".join(pixels) + mask


images = [image(1), image(2)]
offset = 6 + 16 * len(images)
directory = struct.pack("<HHH", 0, 1, len(images))
data = b""
for size, blob in images:
    directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(blob), offset + len(data))
    data += blob
(root / "resources/tarnlink.ico").write_bytes(directory + data)
