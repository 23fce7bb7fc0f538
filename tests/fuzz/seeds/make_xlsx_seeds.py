#!/usr/bin/python3
"""Copies a few xlsx fixtures into seeds/xlsx/, also as stored (uncompressed)
archives so that the fuzzer mutates the XML itself, and adds a package in
the ISO strict namespaces."""

import os
import shutil
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "..", "sheet", "fixtures", "xlsx")
OUT = os.path.join(HERE, "xlsx")

COMPRESSED = ["minimal_by_hand.xlsx", "xlsxwriter_types.xlsx", "edited_phonetic_runs.xlsx",
              "edited_no_references.xlsx", "openpyxl_types_iso_dates.xlsx", "xlsxwriter_dates_1904.xlsx",
              "xlsxwriter_rich_text.xlsx", "xlsxwriter_escapes_inline.xlsx"]
STORED = COMPRESSED[:6]
STRICT = [("http://schemas.openxmlformats.org/spreadsheetml/2006/main",
           "http://purl.oclc.org/ooxml/spreadsheetml/main"),
          ("http://schemas.openxmlformats.org/officeDocument/2006/relationships",
           "http://purl.oclc.org/ooxml/officeDocument/relationships")]


def stored_copy(source, target, edit=lambda text: text):
    with zipfile.ZipFile(source) as src, zipfile.ZipFile(target, "w", zipfile.ZIP_STORED) as dst:
        for info in src.infolist():
            if info.filename.startswith("docProps/") or "theme" in info.filename:
                continue
            dst.writestr(info.filename, edit(src.read(info.filename).decode("utf-8")))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in COMPRESSED:
        shutil.copy(os.path.join(FIXTURES, name), os.path.join(OUT, name))
    for name in STORED:
        stored_copy(os.path.join(FIXTURES, name), os.path.join(OUT, "stored_" + name))

    def strict(text):
        for old, new in STRICT:
            text = text.replace(old, new)
        return text

    stored_copy(os.path.join(FIXTURES, "minimal_by_hand.xlsx"), os.path.join(OUT, "stored_strict_by_hand.xlsx"), strict)


if __name__ == "__main__":
    main()
