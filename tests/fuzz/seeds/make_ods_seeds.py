#!/usr/bin/python3
"""Copies a few .ods fixtures into seeds/ods/, also as stored (uncompressed)
packages so that the fuzzer mutates content.xml itself."""

import os
import shutil
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "..", "sheet", "fixtures", "ods")
OUT = os.path.join(HERE, "ods")

COMPRESSED = ["libreoffice_types.ods", "libreoffice_text_markup.ods", "libreoffice_repeats_merges.ods",
              "libreoffice_1904.ods", "edited_tab_break_whitespace.ods", "edited_no_mimetype.ods"]


def stored_copy(source, target):
    # Only the parts the reader opens, so that mutations land in them.
    with zipfile.ZipFile(source) as src, zipfile.ZipFile(target, "w", zipfile.ZIP_STORED) as dst:
        for info in src.infolist():
            if info.filename in ("mimetype", "META-INF/manifest.xml", "content.xml"):
                dst.writestr(info.filename, src.read(info.filename))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in COMPRESSED:
        shutil.copy(os.path.join(FIXTURES, name), os.path.join(OUT, name))
        stored_copy(os.path.join(FIXTURES, name), os.path.join(OUT, "stored_" + name))


if __name__ == "__main__":
    main()
