#!/usr/bin/env python3
"""Writes a zip whose bytes depend on the packed files alone: entries in the
order given, one fixed time, fixed attributes, no extra fields.

usage: pack-zip.py ZIP BASE ENTRY...   (an ENTRY ending in / is a folder)
"""
import os
import sys
import zipfile

FIXED_TIME = (2000, 1, 1, 0, 0, 0)
DOS_ARCHIVE = 0x20
DOS_DIRECTORY = 0x10


def main():
    target, base, entries = sys.argv[1], sys.argv[2], sys.argv[3:]
    temporary = target + ".part"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name in entries:
            info = zipfile.ZipInfo(name, date_time=FIXED_TIME)
            info.create_system = 0  # MS-DOS attributes, as Windows' own zips
            if name.endswith("/"):
                info.external_attr = DOS_DIRECTORY
                archive.writestr(info, b"")
                continue
            info.external_attr = DOS_ARCHIVE
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(base, name), "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
    os.replace(temporary, target)


if __name__ == "__main__":
    main()
