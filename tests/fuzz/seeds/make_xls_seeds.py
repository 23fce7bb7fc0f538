#!/usr/bin/python3
"""Copies a few xls fixtures into seeds/xls/, and beside each its workbook
stream alone (a bare BIFF record stream), so that the fuzzer can mutate the
records without first having to keep a compound document intact."""

import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "..", "sheet", "fixtures", "xls")
OUT = os.path.join(HERE, "xls")

FIXTURE_NAMES = ["xlwt_text.xls", "xlwt_numbers.xls", "xlwt_dates.xls", "xlwt_bools_errors.xls",
                 "xlwt_rich_text.xls", "xlwt_1904.xls", "gnumeric_biff5.xls", "lo_formulas.xls"]

END_OF_CHAIN = 0xFFFFFFFE


def chain(table, start):
    sector = start
    while sector != END_OF_CHAIN and sector < len(table):
        yield sector
        sector = table[sector]


def workbook_stream(data):
    """The "Workbook" or "Book" stream of a well-formed compound document."""
    sector_size = 1 << struct.unpack_from("<H", data, 30)[0]
    mini_size = 1 << struct.unpack_from("<H", data, 32)[0]
    directory_start, = struct.unpack_from("<I", data, 48)
    mini_cutoff, mini_fat_start = struct.unpack_from("<II", data, 56)

    def sector(n):
        return data[(n + 1) * sector_size:(n + 2) * sector_size]

    fat = []
    for n in struct.unpack_from("<109I", data, 76):
        if n < END_OF_CHAIN:
            fat.extend(struct.unpack("<%dI" % (sector_size // 4), sector(n)))

    def read(start):
        return b"".join(sector(n) for n in chain(fat, start))

    directory = read(directory_start)
    entries = [directory[i:i + 128] for i in range(0, len(directory), 128)]
    mini_stream = read(struct.unpack_from("<I", entries[0], 116)[0])
    mini_fat = list(struct.unpack("<%dI" % (len(read(mini_fat_start)) // 4), read(mini_fat_start)))
    for wanted in ("workbook", "book"):
        for entry in entries:
            length = struct.unpack_from("<H", entry, 64)[0]
            if entry[:max(length - 2, 0)].decode("utf-16-le").lower() != wanted:
                continue
            start, size = struct.unpack_from("<II", entry, 116)
            if size < mini_cutoff:
                return b"".join(mini_stream[n * mini_size:(n + 1) * mini_size]
                                for n in chain(mini_fat, start))[:size]
            return read(start)[:size]
    raise SystemExit("no workbook stream")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in FIXTURE_NAMES:
        source = os.path.join(FIXTURES, name)
        shutil.copy(source, os.path.join(OUT, name))
        with open(source, "rb") as f:
            stream = workbook_stream(f.read())
        with open(os.path.join(OUT, name[:-len(".xls")] + ".biff"), "wb") as f:
            f.write(stream)


if __name__ == "__main__":
    main()
