#!/usr/bin/python3
"""Copies the delimited text fixtures into seeds/csv/, each behind the
leading byte that the fuzz target reads as its choice of name and encoding:
0 reads it as .csv with no encoding given, 1 as .tsv, and the encoding file
beside a fixture picks the byte that gives that encoding."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "..", "sheet", "fixtures", "csv")
OUT = os.path.join(HERE, "csv")

# The target's choice byte: name = byte % 3 (csv, tsv, txt);
# encoding = (byte // 3) % 6 ("", "", Shift_JIS, UTF-16LE, windows-1251, UTF-8).
CHOICE_FOR_ENCODING = {"Shift_JIS": 6, "windows-1251": 12}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        os.remove(os.path.join(OUT, name))
    for name in sorted(os.listdir(FIXTURES)):
        if name.endswith((".expected", ".encoding")) or not name.lower().endswith((".csv", ".tsv", ".txt")):
            continue
        path = os.path.join(FIXTURES, name)
        with open(path, "rb") as source:
            data = source.read()
        if data.startswith(b"PK"):
            continue  # a workbook under a text name; the other targets cover it
        choice = 1 if name.lower().endswith(".tsv") else 0
        if os.path.exists(path + ".encoding"):
            with open(path + ".encoding", encoding="ascii") as encoding:
                choice = CHOICE_FOR_ENCODING[encoding.read().strip()]
        with open(os.path.join(OUT, os.path.splitext(name)[0].lower() + ".seed"), "wb") as out:
            out.write(bytes([choice]) + data)


if __name__ == "__main__":
    main()
