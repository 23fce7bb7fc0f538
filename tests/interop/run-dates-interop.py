#!/usr/bin/python3
"""Date interop: do the dates of the date sheets read back in real readers?

Converts each sheet of tests/convert/fixtures/dates (the day-first, the
month-first, the undecidable, German, ISO, year-less, the spreadsheet's
empty date, month names, split columns) with lumora-convert in vCard 2.1,
3.0 and 4.0 and hands the file to each real reader (python3-vobject, KDE
KContacts, Evolution's EDS, ical.js, ez-vcard, sabre/vobject, Text::vCard
and Android's own importer). Every contact's birthday and anniversary must
come back as expected.tsv says, except where a reader keeps no date
without its year (KNOWN_LIMITS).

Usage: run-dates-interop.py --convert LUMORA_CONVERT --readers PREFIX --work DIR --android ANDROID_VCF
Exit status 0 when nothing failed.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the source tree

import readerset  # noqa: E402

SHEETS = os.path.join(HERE, "..", "convert", "fixtures", "dates")
VERSIONS = ["2.1", "3.0", "4.0"]

# (reader, version or None for all): what it does with a date without its
# year. Measured: KContacts reads neither --12-05 nor --1205 (nor Horde).
KNOWN_LIMITS = {
    ("kcontacts", None): "drops a date without its year",
}


def normal(value):
    """A date as digits: 19851205, and --1205 without the year."""
    value = (value or "").strip().split("T")[0]
    if value.startswith("--"):
        return "--" + re.sub(r"[^0-9]", "", value[2:])
    return re.sub(r"[^0-9]", "", value)[:8]


def expected_rows():
    rows = {}
    with open(os.path.join(SHEETS, "expected.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            sheet, options, name, birthday, anniversary = line.rstrip("\n").split("\t")
            entry = rows.setdefault(sheet, {"options": options.split(), "cards": {}})
            entry["cards"][name] = (birthday, anniversary)
    return rows


def desktop_dates(card):
    return card.get("fn") or "", card.get("bday") or "", (card.get("x") or {}).get("X-MS-ANNIVERSARY") or ""


def android_dates(card):
    events = [r for r in card.get("rows", []) if r.get("mimetype") == "vnd.android.cursor.item/contact_event"]
    anniversary = next((r.get("data1") for r in events if str(r.get("data2")) == "1"), "")
    return card.get("displayName") or "", card.get("birthday") or "", anniversary or ""


def read_android(android, path):
    out = subprocess.run([android, path], capture_output=True, timeout=300)
    data = json.loads(out.stdout.decode("utf-8"))
    return [android_dates(c) for c in data.get("cards", []) if c.get("accepted", True)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--convert", required=True)
    parser.add_argument("--readers", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--android", required=True, help="a built android-vcf")
    args = parser.parse_args()

    android = args.android
    opened = readerset.open_readers(args.readers, android, "dates interop")
    if opened is None:
        return 2
    reader_module, readers = opened

    shutil.rmtree(args.work, ignore_errors=True)
    failures, checked, excused = [], 0, 0
    env = dict(os.environ, LC_ALL="C.UTF-8")
    for sheet, entry in expected_rows().items():
        for version in VERSIONS:
            folder = os.path.join(args.work, sheet, version)
            os.makedirs(folder)
            subprocess.run([args.convert, "convert", os.path.join(SHEETS, sheet), "--output", folder, "--map", "auto",
                            "--single-file", "--quiet", "--vcard", version] + entry["options"], check=True, env=env)
            path = os.path.join(folder, "All Contacts.vcf")
            for reader in readers:
                if reader == "android":
                    cards = read_android(android, path)
                else:
                    cards = [desktop_dates(c) for c in reader_module.run_reader(reader, path)["cards"]]
                by_name = {name: (bday, anniversary) for name, bday, anniversary in cards}
                for name, wanted in entry["cards"].items():
                    got = by_name.get(name)
                    if got is None:
                        failures.append("%s %s %s: no card named %s" % (reader, version, sheet, name))
                        continue
                    for what, want, have in zip(("birthday", "anniversary"), wanted, got):
                        checked += 1
                        if normal(want) == normal(have):
                            continue
                        if want.startswith("--") and not have and (
                                (reader, version) in KNOWN_LIMITS or (reader, None) in KNOWN_LIMITS):
                            excused += 1
                            continue
                        failures.append("%s %s %s %s: %s %s read as %s" % (
                            reader, version, sheet, name, what, want or "(none)", json.dumps(have)))
    print("dates interop: %d dates checked in %s, %d excused (a reader's known limit), %d failed" % (
        checked, " ".join(readers), excused, len(failures)))
    for failure in failures:
        print("  FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
