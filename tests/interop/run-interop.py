#!/usr/bin/python3
"""Reader interop: do the cards lumora-convert writes read back exactly?

Writes the hostile contact sheet (hostilesheet.py), converts it with
lumora-convert in vCard 2.1, 3.0 and 4.0, as one file and as a file per
contact, hands every file to each real reader (python3-vobject, KDE
KContacts, Evolution's EDS, ical.js; Android's own importer when
LUMORA_ANDROID_VCF names a built android-vcf) and checks that every reader
accepts every card and gives back every value exactly, except the readers'
own limits written in knownlimits.py.

Usage: run-interop.py --convert LUMORA_CONVERT --readers PREFIX --work DIR
Exit status 0 when nothing failed.
"""
import argparse
import collections
import importlib.machinery
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the source tree

import expectations  # noqa: E402
import hostilesheet  # noqa: E402
import knownlimits  # noqa: E402

VERSIONS = ["2.1", "3.0", "4.0"]
READERS = ["vobject", "kcontacts", "eds", "icaljs"]


class Tally:
    def __init__(self):
        self.cards = 0
        self.accepted = 0
        self.exact = 0
        self.excused = collections.Counter()
        self.failures = []

    @property
    def failed(self):
        return len(self.failures)


def unescape_cell(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "r": "\r", "t": "\t", "\\": "\\"}.get(m.group(1), m.group(0)),
                  text)


def read_contacts(convert, workbook):
    """The text of every cell, as the conversion reads it, contact by contact."""
    out = subprocess.run([convert, "cells", workbook], capture_output=True, check=True).stdout.decode("utf-8")
    header, rows = {}, collections.defaultdict(dict)
    for line in out.split("\n"):
        if not line:
            continue
        row, column, text = line.split("\t", 2)
        if row == "1":
            header[column] = unescape_cell(text)
        else:
            rows[int(row)][column] = unescape_cell(text)
    return [{header[col]: text for col, text in rows[r].items()} for r in sorted(rows)]


def split_entries(data):
    entries = [b"BEGIN:VCARD\r\n" + part for part in data.split(b"BEGIN:VCARD\r\n")[1:]]
    return entries


def convert_all(convert, workbook, version, folder, single):
    os.makedirs(folder, exist_ok=True)
    # The numbers are read for no region, whatever the machine's locale.
    args = [convert, "convert", workbook, "--output", folder, "--vcard", version, "--quiet", "--phone-region", "none"]
    for field in hostilesheet.FIELDS:
        args += ["--map", "%s=%s" % (field, field)]
    if single:
        args.append("--single-file")
    subprocess.run(args, check=True)


def same(expected, actual):
    if isinstance(expected, list):
        return isinstance(actual, list) and len(expected) == len(actual) and all(
            same(e, a) for e, a in zip(expected, actual))
    return isinstance(actual, str) and expectations.breaks(actual) == expectations.breaks(expected)


def record(tally, reader, version, where, check, expected, actual):
    """One value compared: exact, excused by a written limit, or a failure."""
    if check == "BDAY" or check.endswith("ANNIVERSARY"):
        if re.fullmatch(r"[0-9]{8}", expected) and isinstance(actual, str):
            actual = re.sub(r"[^0-9]", "", actual)
    if same(expected, actual):
        tally.exact += 1
        return
    field = check.split(".")[0] if check.startswith(("ADR", "LABEL", "RELATION")) else check
    reason = knownlimits.excuse(reader, version, field, expected)
    if reason:
        tally.excused[reason] += 1
        return
    tally.failures.append("%s %s %s %s: expected %s, read %s" % (
        reader, version, where, check, json.dumps(expected, ensure_ascii=False),
        json.dumps(actual, ensure_ascii=False)))


def compare_lists(tally, reader, version, where, check, expected, actual):
    actual = list(actual)
    for i, value in enumerate(expected):
        record(tally, reader, version, where, check, value, actual[i] if i < len(actual) else None)
    for extra in actual[len(expected):]:
        tally.failures.append("%s %s %s %s: an extra value %s" % (reader, version, where, check,
                                                                   json.dumps(extra, ensure_ascii=False)))


def desktop_value(card, check):
    if check == "N":
        n = list(card.get("n") or [])
        return (n + [""] * 5)[:5] if card.get("n") is not None else None
    if check == "ORG":
        org = list(card.get("org") or [])
        return (org + [""] * 2)[:2] if org else None
    if check in ("FN", "NICKNAME", "TITLE", "ROLE", "URL", "NOTE", "BDAY"):
        return card.get(check.lower())
    if check.startswith("X-MS-"):
        return (card.get("x") or {}).get(check)
    if check.startswith("ADR."):
        kind = check.split(".")[1]
        for adr in card.get("adrs") or []:
            if kind in [t.lower() for t in adr.get("types") or []]:
                return [adr.get(key) if adr.get(key) is not None else "" for key in expectations.ADR_KEYS]
        return None
    raise KeyError(check)


def check_desktop_card(tally, reader, version, where, card, contact):
    labels = []
    for check, expected in expectations.expected_values(contact, version):
        if check == "EMAIL":
            compare_lists(tally, reader, version, where, "EMAIL", expected, card.get("emails") or [])
        elif check == "TEL":
            compare_lists(tally, reader, version, where, "TEL", expected,
                          [t.get("value") for t in card.get("tels") or []])
        elif check.startswith("LABEL."):
            labels.append(expected)
        else:
            record(tally, reader, version, where, check, expected, desktop_value(card, check))
    compare_lists(tally, reader, version, where, "LABEL", labels, card.get("labels") or [])


def rows_of(card, mimetype):
    return [r for r in card.get("rows") or [] if r.get("mimetype") == "vnd.android.cursor.item/" + mimetype]


def android_value(card, check):
    name = card.get("name") or {}
    if check == "N":
        return [name.get(k) or "" for k in ("family", "given", "middle", "prefix", "suffix")]
    if check == "FN":
        return name.get("formatted")
    if check == "ORG":
        orgs = card.get("orgs") or []
        return [orgs[0].get(k) or "" for k in ("company", "department", "title")] if orgs else None
    if check in ("NICKNAME", "URL", "NOTE"):
        values = card.get({"NICKNAME": "nicknames", "URL": "urls", "NOTE": "notes"}[check]) or []
        return values[0] if values else None
    if check == "IM":
        rows = rows_of(card, "im")
        return rows[0].get("data1") if rows else None
    if check.startswith("RELATION."):
        kind = check.split(".")[1]
        rows = [r for r in rows_of(card, "relation") if str(r.get("data2")) == kind]
        return rows[0].get("data1") if rows else None
    if check == "BDAY":
        return card.get("birthday")
    if check == "ANNIVERSARY":
        rows = [r for r in rows_of(card, "contact_event") if str(r.get("data2")) == "1"]
        return rows[0].get("data1") if rows else None
    if check.startswith("ADR."):
        kind = check.split(".")[1]
        wanted = {"home": 1, "work": 2}.get(kind)
        for postal in card.get("postals") or []:
            if postal.get("type") == wanted or (wanted is None and (postal.get("label") or "").lower() == kind):
                return [postal.get({"locality": "city"}.get(key, key)) or "" for key in expectations.ADR_KEYS]
        return None
    return None  # ROLE, LABEL: Android keeps no such field


def check_android_card(tally, version, where, card, contact):
    reader = "android"
    for check, expected in expectations.android_expected(contact, version):
        if check == "EMAIL":
            emails = card.get("emails") or []
            kept = [e.get("address") for e in emails if (e.get("label") or "").upper() != "TLX"]
            compare_lists(tally, reader, version, where, "EMAIL", expected, kept)
            for telex in [e for e in emails if (e.get("label") or "").upper() == "TLX"]:
                record(tally, reader, version, where, "EMAIL.tlx", telex.get("address"), None)
        elif check == "TEL":
            check_android_phones(tally, version, where, expected, rows_of(card, "phone_v2"))
        elif check == "LABEL":
            record(tally, reader, version, where, "LABEL", expected, None)
        else:
            record(tally, reader, version, where, check, expected, android_value(card, check))


def digits(value):
    return re.sub(r"[^0-9]", "", value or "")


def dialled(value):
    """What a written number dials: its digits, and Android's ',' for each pause "p"."""
    return re.sub(r"[pP]", ",", re.sub(r"[^0-9pP]", "", value or ""))


def android_dials(value):
    return re.sub(r"[^0-9,]", "", value or "")


# Android keeps pager and telex numbers as they are written.
ANDROID_VERBATIM_KINDS = {"6", "15"}


def android_keeps(kind, row, value):
    if kind in ANDROID_VERBATIM_KINDS:
        return expectations.breaks((row or "").strip()) == expectations.breaks(value.strip())
    return android_dials(row) == dialled(value)


def check_android_phones(tally, version, where, expected, rows):
    """Each number under its own kind, with its digits and pauses; no number twice."""
    left = [(str(r.get("data2")), r.get("data1")) for r in rows]
    for kind, value in expected:
        match = next((row for row in left if row[0] == str(kind) and android_keeps(row[0], row[1], value)), None)
        if match is None:
            tally.failures.append("android %s %s TEL: %s not read as kind %d (phones: %s)" % (
                version, where, json.dumps(value, ensure_ascii=False), kind, json.dumps(left, ensure_ascii=False)))
            continue
        left.remove(match)
        if match[1] == value:
            tally.exact += 1
        else:
            tally.excused[knownlimits.excuse("android", version, "TEL", value)] += 1
    for kind, value in left:
        tally.failures.append("android %s %s TEL: an extra number %s of kind %s" % (
            version, where, json.dumps(value, ensure_ascii=False), kind))


def read_with(reader_module, reader, path):
    result = reader_module.run_reader(reader, path)
    return result["cards"], result["errors"]


def run_android(android, path):
    out = subprocess.run([android, path], capture_output=True, timeout=300)
    data = json.loads(out.stdout.decode("utf-8"))
    return [c if c.get("accepted", True) else {"error": c.get("error")} for c in data.get("cards", [])], \
        ([] if data.get("accepted", True) else [str(data.get("error"))])


def check_file(tally, reader, version, where, path, contacts, read):
    cards, errors = read(path)
    tally.cards += len(contacts)
    if len(cards) != len(contacts):
        tally.failures.append("%s %s %s: %d cards read of %d written; %s" % (
            reader, version, where, len(cards), len(contacts), "; ".join(errors[:3])))
    for i, (card, contact) in enumerate(zip(cards, contacts)):
        label = "%s card %d" % (where, i + 1) if len(contacts) > 1 else where
        if "error" in card:
            tally.failures.append("%s %s %s: refused: %s" % (reader, version, label, card["error"]))
            continue
        tally.accepted += 1
        if reader == "android":
            check_android_card(tally, version, label, card, contact)
        else:
            check_desktop_card(tally, reader, version, label, card, contact)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--convert", required=True)
    parser.add_argument("--readers", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    os.environ["VCARD_READERS_PREFIX"] = os.path.abspath(args.readers)
    reader_module = importlib.machinery.SourceFileLoader(
        "read_vcf", os.path.join(HERE, "readers", "read-vcf")).load_module()
    missing = [r for r in READERS if r not in reader_module.available()]
    if missing:
        print("interop: readers not installed: %s (run scripts/install-interop-deps.sh)" % ", ".join(missing))
        return 2
    readers = list(READERS)
    android = os.environ.get("LUMORA_ANDROID_VCF", "")
    if android and os.access(android, os.X_OK):
        readers.append("android")
    elif android:
        print("interop: LUMORA_ANDROID_VCF=%s is not an executable android-vcf; Android is SKIPPED" % android)
    else:
        print("interop: Android's importer is SKIPPED: set LUMORA_ANDROID_VCF to a built android-vcf "
              "(../shared/tools/android-vcard) to include it")

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    workbook = os.path.join(args.work, "hostile-contacts.xlsx")
    hostilesheet.write_workbook(workbook)
    contacts = read_contacts(args.convert, workbook)
    print("interop: %d contacts of %d fields, versions %s, readers %s" % (
        len(contacts), len(hostilesheet.FIELDS), " ".join(VERSIONS), " ".join(readers)))

    tallies = collections.OrderedDict()
    failures = []
    for version in VERSIONS:
        single_dir = os.path.join(args.work, version, "single")
        each_dir = os.path.join(args.work, version, "each")
        convert_all(args.convert, workbook, version, single_dir, True)
        convert_all(args.convert, workbook, version, each_dir, False)
        single = os.path.join(single_dir, "All Contacts.vcf")
        with open(single, "rb") as f:
            entries = split_entries(f.read())
        if len(entries) != len(contacts):
            failures.append("%s: All Contacts.vcf holds %d entries for %d contacts" % (
                version, len(entries), len(contacts)))
            continue
        # Each per-contact file holds one entry of the single file, byte for byte.
        each = {}
        for name in sorted(os.listdir(each_dir)):
            with open(os.path.join(each_dir, name), "rb") as f:
                data = f.read()
            if data not in entries:
                failures.append("%s: %s is not an entry of All Contacts.vcf" % (version, name))
                continue
            each[name] = entries.index(data)
        if sorted(each.values()) != list(range(len(contacts))):
            failures.append("%s: the per-contact files do not hold every contact once" % version)
        for reader in readers:
            if reader == "android":
                read = lambda path: run_android(android, path)  # noqa: E731
            else:
                read = lambda path, r=reader: read_with(reader_module, r, path)  # noqa: E731
            for mode in ("single file", "per contact"):
                tally = tallies.setdefault((version, mode, reader), Tally())
                if mode == "single file":
                    check_file(tally, reader, version, "All Contacts.vcf", single, contacts, read)
                else:
                    for name, index in each.items():
                        check_file(tally, reader, version, name, os.path.join(each_dir, name),
                                   [contacts[index]], read)

    print()
    print("%-8s %-12s %-10s %9s %8s %8s %7s" % ("version", "mode", "reader", "accepted", "exact", "limits",
                                                "failed"))
    used = collections.Counter()
    for (version, mode, reader), tally in tallies.items():
        print("%-8s %-12s %-10s %4d/%-4d %8d %8d %7d" % (version, mode, reader, tally.accepted, tally.cards,
                                                          tally.exact, sum(tally.excused.values()), tally.failed))
        used.update(tally.excused)
        failures += tally.failures
    print()
    print("Known reader limits that excused a value (knownlimits.py):")
    for reason, count in sorted(used.items(), key=lambda item: -item[1]):
        print("  %5d  %s" % (count, reason))
    with open(os.path.join(args.work, "failures.txt"), "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in failures))
    if failures:
        print()
        print("Values not read back (%d, all of them in %s):" % (len(failures), os.path.join(args.work, "failures.txt")))
        for line in failures[:200]:
            print("  " + line)
        if len(failures) > 200:
            print("  ... %d more" % (len(failures) - 200))
    checked = sum(t.exact + sum(t.excused.values()) for t in tallies.values())
    print()
    print("%d passed, %d failed" % (checked, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
