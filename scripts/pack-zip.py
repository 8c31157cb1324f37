#!/usr/bin/env python3
"""Writes a zip whose bytes depend on the packed files alone: entries in the
order given, one time for all (SOURCE_DATE_EPOCH, in UTC), fixed attributes,
no extra fields.

usage: pack-zip.py ZIP BASE ENTRY...   (an ENTRY ending in / is a folder)
"""
import os
import sys
import time
import zipfile

DOS_ARCHIVE = 0x20
DOS_DIRECTORY = 0x10


def main():
    target, base, entries = sys.argv[1], sys.argv[2], sys.argv[3:]
    # Zip times start in 1980 and count seconds in twos.
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", "946684800")), 315532800)
    stamp = tuple(time.gmtime(epoch)[:6])
    temporary = target + ".part"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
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
