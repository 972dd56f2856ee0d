"""Sets the package code and the times in an MSI's summary information, which wixl fills with a
random code and the time of the build, so that the same sources give the same MSI.

    summary.py MSI PACKAGE_CODE SOURCE_DATE_EPOCH

The stream keeps its size, and is written back in place.
"""
import struct
import sys

import olefile

REVISION_NUMBER = 9
CREATED = 12
LAST_SAVED = 13
VT_LPSTR = 30
VT_FILETIME = 64
# FILETIME counts tenths of a microsecond from 1601; the epoch, seconds from 1970.
FILETIME_OF_1970 = 11644473600 * 10**7


def main(path, package_code, epoch):
    code = ("{" + package_code.upper() + "}").encode("ascii")
    filetime = struct.pack("<Q", FILETIME_OF_1970 + int(epoch) * 10**7)
    with olefile.OleFileIO(path, write_mode=True) as msi:
        name = "\x05SummaryInformation"
        stream = bytearray(msi.openstream(name).read())
        (section,) = struct.unpack_from("<I", stream, 44)
        (count,) = struct.unpack_from("<I", stream, section + 4)
        for index in range(count):
            key, offset = struct.unpack_from("<II", stream, section + 8 + 8 * index)
            at = section + offset
            (kind,) = struct.unpack_from("<I", stream, at)
            if key == REVISION_NUMBER and kind == VT_LPSTR:
                (size,) = struct.unpack_from("<I", stream, at + 4)
                if size < len(code) + 1:
                    sys.exit(f"summary.py: no room for the package code in {path}")
                stream[at + 8:at + 8 + size] = code + bytes(size - len(code))
            elif key in (CREATED, LAST_SAVED) and kind == VT_FILETIME:
                stream[at + 4:at + 12] = filetime
        msi.write_stream(name, bytes(stream))


if __name__ == "__main__":
    main(*sys.argv[1:])
