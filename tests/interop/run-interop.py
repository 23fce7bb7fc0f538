#!/usr/bin/python3
"""Reader interop: do the cards lumora-convert writes read back exactly?

Writes the hostile contact sheet (hostilesheet.py), converts it with
lumora-convert in vCard 2.1, 3.0 and 4.0, as one file and as a file per
contact, and hands every file to each real reader:
- value readers (python3-vobject, also with its quoted-printable switch, KDE
  KContacts, Evolution's EDS, also with the carriage returns kept, ical.js,
  ez-vcard, sabre/vobject, Text::vCard and Android's own importer): every
  card accepted, every value given back exactly;
- validators (ez-vcard's and sabre/vobject's): no warning;
- card readers (belcard, npm vcard4, vcard4-ts, vcard-parser and vcf,
  Horde, libvformat): every card accepted;
- khard: every per-contact card listed and shown, with its UID and name;
except the readers' own faults written in knownlimits.py. Every reader must
be installed: a missing one fails the run.

Usage: run-interop.py --convert LUMORA_CONVERT --readers PREFIX --work DIR [--android ANDROID_VCF]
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
import realsheet  # noqa: E402
import knownlimits  # noqa: E402
import readerset  # noqa: E402

VERSIONS = ["2.1", "3.0", "4.0"]
VALUE_READERS = ["vobject", "vobject-qp", "kcontacts", "eds", "eds-crlf", "icaljs", "ezvcard", "sabre", "textvcard"]
VALIDATORS = ["ezvcard-validate", "sabre-validate"]
CARD_READERS = ["belcard", "vcard4", "vcard4-ts", "vcard-parser", "horde", "vformat", "vcf"]
LISTING_READERS = ["khard"]
READERS = VALUE_READERS + VALIDATORS + CARD_READERS + LISTING_READERS


class Tally:
    def __init__(self):
        self.cards = 0
        self.accepted = 0
        self.exact = 0
        self.excused = collections.Counter()
        self.warnings = 0
        self.warnings_excused = collections.Counter()
        self.failures = []
        self.values = True  # whether this reader's values are compared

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
    if same(expected, actual) or (expected == "" and actual is None):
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
        # An N of empty parts is no name to keep: no N at all reads the same.
        n = list(card.get("n") or [])
        return (n + [""] * 5)[:5]
    if check == "ORG":
        org = list(card.get("org") or [])
        return (org + [""] * 2)[:2] if org else None
    if check in ("FN", "NICKNAME", "TITLE", "ROLE", "URL", "NOTE", "BDAY"):
        return card.get(check.lower())
    if check.startswith(("X-MS-", "X-AB")):
        return (card.get("x") or {}).get(check)
    if check.startswith("ADR."):
        kind = check.split(".")[1]
        for adr in card.get("adrs") or []:
            # sabre/vobject 2.x gives "other,postal" as one value
            if kind in [t.lower() for types in adr.get("types") or [] for t in types.split(",")]:
                return [adr.get(key) if adr.get(key) is not None else "" for key in expectations.ADR_KEYS]
        return None
    raise KeyError(check)


def x_values(card, name):
    """Every value of a repeated X- property, in order."""
    first = (card.get("x") or {}).get(name)
    return ([first] if first is not None else []) + list(((card.get("_extra") or {}).get("repeated") or {}).get(name, []))


def check_desktop_card(tally, reader, version, where, card, contact):
    labels = []
    expected_values = expectations.expected_values(contact, version)
    written = sum(1 for check, _ in expected_values if check.startswith("ADR."))
    if len(card.get("adrs") or []) != written:
        tally.failures.append("%s %s %s: %d addresses read, %d written" % (
            reader, version, where, len(card.get("adrs") or []), written))
    for check, expected in expected_values:
        if check == "EMAIL" and reader == "kcontacts":
            once = [e for i, e in enumerate(expected) if e not in expected[:i]]
            if len(once) < len(expected):
                tally.excused[knownlimits.KCONTACTS_EMAIL_ONCE] += len(expected) - len(once)
            compare_lists(tally, reader, version, where, "EMAIL", once, card.get("emails") or [])
        elif check == "URL.more" and reader == "kcontacts":
            tally.excused[knownlimits.KCONTACTS_ONE_URL] += len(expected)
        elif check == "EMAIL":
            compare_lists(tally, reader, version, where, "EMAIL", expected, card.get("emails") or [])
        elif check == "TEL":
            compare_lists(tally, reader, version, where, "TEL", expected,
                          [t.get("value") for t in card.get("tels") or []])
        elif check.startswith("LABEL."):
            labels.append(expected)
        elif check == "URL.more":
            repeated = ((card.get("_extra") or {}).get("repeated") or {}).get("URL", [])
            compare_lists(tally, reader, version, where, "URL.more", expected, repeated)
        elif check == "X-ABRELATEDNAMES":
            # Tied to their labels by group names, in any order.
            compare_lists(tally, reader, version, where, check, sorted(expected, key=json.dumps),
                          sorted(x_values(card, check), key=json.dumps))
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
        wanted = {"home": 1, "work": 2, "postal": 3}[kind]  # StructuredPostal.TYPE_HOME, _WORK, _OTHER
        for postal in card.get("postals") or []:
            if postal.get("type") == wanted:
                return [postal.get({"locality": "city"}.get(key, key)) or "" for key in expectations.ADR_KEYS]
        return None
    return None  # ROLE, LABEL: Android keeps no such field


def check_android_card(tally, version, where, card, contact):
    reader = "android"
    expected_values = expectations.android_expected(contact, version)
    # No relation or anniversary twice beside its twins (X-MS-*, Apple's X-AB lines, RELATED).
    relations = sum(1 for check, _ in expected_values if check.startswith("RELATION."))
    if len(rows_of(card, "relation")) != relations:
        tally.failures.append("android %s %s: %d relations read, %d written" % (
            version, where, len(rows_of(card, "relation")), relations))
    anniversaries = [r for r in rows_of(card, "contact_event") if str(r.get("data2")) == "1"]
    if len(anniversaries) > 1:
        tally.failures.append("android %s %s: %d anniversaries read" % (version, where, len(anniversaries)))
    for check, expected in expected_values:
        if check == "EMAIL":
            compare_lists(tally, reader, version, where, "EMAIL", expected,
                          [e.get("address") for e in card.get("emails") or []])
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


# Android keeps pager numbers as they are written.
ANDROID_VERBATIM_KINDS = {"6"}


def android_keeps(kind, row, value):
    if kind in ANDROID_VERBATIM_KINDS:
        return expectations.breaks((row or "").strip()) == expectations.breaks(value.strip())
    return android_dials(row) == dialled(value)


def check_android_phones(tally, version, where, expected, rows):
    """Each number under its own kind, with its digits and pauses; no number twice."""
    # A kind of Android's own, or the label of a custom one (Phone.TYPE_CUSTOM).
    left = [(str(r.get("data2")) if str(r.get("data2")) != "0" else str(r.get("data3")), r.get("data1")) for r in rows]
    for kind, value in expected:
        match = next((row for row in left if row[0] == str(kind) and android_keeps(row[0], row[1], value)), None)
        if match is None:
            tally.failures.append("android %s %s TEL: %s not read as kind %s (phones: %s)" % (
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
    result = reader_module.run_reader(reader, path, raw=reader in LISTING_READERS)
    return result["cards"], result["errors"]


def run_android(android, path):
    out = subprocess.run([android, path], capture_output=True, timeout=300)
    data = json.loads(out.stdout.decode("utf-8"))
    return [c if c.get("accepted", True) else {"error": c.get("error")} for c in data.get("cards", [])], \
        ([] if data.get("accepted", True) else [str(data.get("error"))])


def check_warnings(tally, reader, version, where, card):
    """Each warning a validator or parser gave about the card: excused by a written limit, or a failure."""
    extra = card.get("_extra") or {}
    warnings = list(extra.get("validation") or [])
    warnings += [{"property": None, "code": "parse", "message": str(w)} for w in extra.get("warnings") or []]
    for warning in warnings:
        tally.warnings += 1
        reason = knownlimits.warning_excuse(reader, version, warning)
        if reason:
            tally.warnings_excused[reason] += 1
        else:
            tally.failures.append("%s %s %s: warning on %s (%s): %s" % (
                reader, version, where, warning.get("property") or "the card", warning.get("code"),
                warning.get("message")))


def check_listing(tally, reader, version, where, card, contact):
    """khard: the card is listed with a UID and shown with its name."""
    uids = [a.get("values") for a in card.get("_raw") or [] if (a.get("name") or "").upper() == "UID"]
    record(tally, reader, version, where, "UID", "a UID", "a UID" if uids and any(uids[0]) else None)
    record(tally, reader, version, where, "FN", expectations.formatted_name(contact), card.get("fn"))


def check_file(tally, reader, version, where, path, contacts, read):
    cards, errors = read(path)
    tally.cards += len(contacts)
    if len(cards) != len(contacts):
        tally.failures.append("%s %s %s: %d cards read of %d written; %s" % (
            reader, version, where, len(cards), len(contacts), "; ".join(errors[:3])))
    tally.values = reader in VALUE_READERS or reader in LISTING_READERS or reader == "android"
    with open(path, "rb") as f:
        entries = [e.decode("utf-8", "replace") for e in split_entries(f.read())]
    for i, (card, contact) in enumerate(zip(cards, contacts)):
        label = "%s card %d" % (where, i + 1) if len(contacts) > 1 else where
        if "error" in card:
            # Excused only when the card holds what the written refusal is about.
            reason = knownlimits.refusal_excuse(reader, version, card["error"], entries[i] if i < len(entries) else "")
            if reason:
                tally.excused[reason] += 1
            else:
                tally.failures.append("%s %s %s: refused: %s" % (reader, version, label, card["error"]))
            continue
        tally.accepted += 1
        if reader == "android":
            check_android_card(tally, version, label, card, contact)
        elif reader in VALIDATORS:
            check_warnings(tally, reader, version, label, card)
        elif reader in LISTING_READERS:
            check_listing(tally, reader, version, label, card, contact)
        elif reader in VALUE_READERS:
            check_desktop_card(tally, reader, version, label, card, contact)
            check_warnings(tally, reader, version, label, card)


def check_minimal_refusals(reader_module, work):
    """Each refusal written down as a reader's own stands: the reader refuses its minimal card."""
    failures = []
    for i, (reader, versions, pattern, _, card, _) in enumerate(knownlimits.REFUSALS):
        path = os.path.join(work, "refusal-%d.vcf" % i)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(card)
        cards, _ = read_with(reader_module, reader, path)
        if not cards or not re.search(pattern, cards[0].get("error") or ""):
            failures.append("knownlimits: %s accepts the minimal card of its refusal %r" % (reader, pattern))
    return failures


PEOPLE = os.path.join(HERE, "..", "convert", "fixtures", "people.xlsx")
PEOPLE_EXPECTED = os.path.join(HERE, "..", "convert", "fixtures", "people-expected.json")
# A kind of the people list's numbers: the TYPE a desktop reader gives back, Android's Phone.TYPE.
PEOPLE_KINDS = {"home": (lambda t: "home" in t and "fax" not in t, 1), "cell": (lambda t: "cell" in t, 2),
                "fax": (lambda t: "fax" in t, 5)}


def check_people(convert, work, readers, read_for):
    """The hand-made list with one Name column, read for Germany: every reader
    gives back the split N and each number under its kind, Android's pauses too."""
    with open(PEOPLE_EXPECTED, encoding="utf-8") as f:
        expected = json.load(f)
    failures, checked = [], 0
    for version in VERSIONS:
        folder = os.path.join(work, "people", version)
        os.makedirs(folder, exist_ok=True)
        args = [convert, "convert", PEOPLE, "--output", folder, "--vcard", version, "--quiet", "--single-file",
                "--phone-region", expected["region"]]
        for column, field in expected["mappings"].items():
            args += ["--map", "%s=%s" % (column, field)]
        subprocess.run(args, check=True)
        path = os.path.join(folder, "All Contacts.vcf")
        for reader in readers:
            cards, errors = read_for(reader)(path)
            if len(cards) != len(expected["contacts"]):
                failures.append("people %s %s: %d cards of %d; %s" % (
                    reader, version, len(cards), len(expected["contacts"]), "; ".join(errors[:3])))
                continue
            for card, contact in zip(cards, expected["contacts"]):
                where = "people %s %s %s" % (reader, version, contact["fn"])
                checked += 1
                if reader == "android":
                    name = card.get("name") or {}
                    n = [name.get(k, "") or "" for k in ("family", "given", "middle", "prefix", "suffix")]
                    phones = [(str(p.get("type")), p.get("number")) for p in card.get("phones") or []]
                else:
                    n = card.get("n") or ["", "", "", "", ""]
                    phones = [(t.get("types") or [], t.get("value")) for t in card.get("tels") or []]
                if n != contact["n"] and not (reader == "kcontacts" and not any(contact["n"]) and card.get("n") is None):
                    failures.append("%s N: expected %s, read %s" % (where, contact["n"], n))
                for kind, (has_kind, android_kind) in PEOPLE_KINDS.items():
                    want = contact["numbers"].get(kind, [])
                    if reader == "android":
                        # Android keeps only what dials, and no number without a digit.
                        got = [android_dials(v) for t, v in phones if t == str(android_kind) and android_dials(v)]
                        want = [dialled(v) for v in want if dialled(v)]
                    else:
                        # sabre gives "home,fax" as one type
                        got = [v for t, v in phones if has_kind([k.lower() for x in t for k in x.split(",")])]
                    if got != want:
                        failures.append("%s %s: expected %s, read %s" % (where, kind, want, got))
    return checked, failures


def check_sheet(args, reader_module, readers, android, work, workbook, contacts, tallies):
    """Converts one sheet in every version and mode and hands the files to every reader."""
    failures = []
    sheet = os.path.basename(work)
    for version in VERSIONS:
        single_dir = os.path.join(work, version, "single")
        each_dir = os.path.join(work, version, "each")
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
            if reader in reader_module.ONLY_40 and version != "4.0":
                continue
            if reader == "android":
                read = lambda path: run_android(android, path)  # noqa: E731
            else:
                read = lambda path, r=reader: read_with(reader_module, r, path)  # noqa: E731
            for mode in ("single file", "per contact"):
                if reader in LISTING_READERS and mode == "single file":
                    continue  # a folder of one card per file is what khard reads
                tally = tallies.setdefault((version, mode, reader), Tally())
                if mode == "single file":
                    check_file(tally, reader, version, sheet + "/All Contacts.vcf", single, contacts, read)
                else:
                    for name, index in each.items():
                        check_file(tally, reader, version, sheet + "/" + name, os.path.join(each_dir, name),
                                   [contacts[index]], read)

    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--convert", required=True)
    parser.add_argument("--readers", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--android", default=os.environ.get("LUMORA_ANDROID_VCF", ""),
                        help="a built android-vcf (tests/interop/android/build.sh)")
    args = parser.parse_args()

    os.environ["VCARD_READERS_PREFIX"] = os.path.abspath(args.readers)
    reader_module = importlib.machinery.SourceFileLoader(
        "read_vcf", os.path.join(HERE, "readers", "read-vcf")).load_module()
    missing = [r for r in READERS if r not in reader_module.available()]
    android = args.android
    with_android = readerset.android_state(android, "interop", missing)
    if missing:
        print("interop: readers not installed: %s (run scripts/install-interop-deps.sh)" % ", ".join(missing))
        return 2
    readers = list(READERS) + (["android"] if with_android else [])

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    tallies = collections.OrderedDict()
    failures = check_minimal_refusals(reader_module, args.work)
    for name, sheet in (("hostile-contacts", hostilesheet), ("contacts", realsheet)):
        workbook = os.path.join(args.work, name + ".xlsx")
        sheet.write_workbook(workbook)
        contacts = read_contacts(args.convert, workbook)
        print("interop: %s: %d contacts of %d fields, versions %s, readers %s" % (
            name, len(contacts), len(hostilesheet.FIELDS), " ".join(VERSIONS), " ".join(readers)))
        failures += check_sheet(args, reader_module, readers, android, os.path.join(args.work, name), workbook,
                                contacts, tallies)

    def read_for(reader):
        if reader == "android":
            return lambda path: run_android(android, path)
        return lambda path: read_with(reader_module, reader, path)

    people_readers = [r for r in readers if r == "android" or r in VALUE_READERS]
    people_cards, people_failures = check_people(args.convert, args.work, people_readers, read_for)
    print("interop: the people list (one Name column, numbers typed every way, region DE): %d cards read, "
          "%d values not read back" % (people_cards, len(people_failures)))
    failures += people_failures

    used = collections.Counter()
    used_warnings = collections.Counter()
    for version in VERSIONS:
        print()
        print("vCard %s" % version)
        print("  %-16s %-12s %11s %8s %8s %7s %10s" % ("reader", "mode", "accepted", "exact", "limits", "failed",
                                                       "warnings"))
        for (v, mode, reader), tally in tallies.items():
            if v != version:
                continue
            exact = "%d" % tally.exact if tally.values else "-"
            warnings = "%d" % tally.warnings if reader in VALIDATORS or reader == "ezvcard" else "-"
            if tally.warnings_excused:
                warnings += " (%d kept)" % sum(tally.warnings_excused.values())
            print("  %-16s %-12s %5d/%-5d %8s %8d %7d %10s" % (reader, mode, tally.accepted, tally.cards, exact,
                                                              sum(tally.excused.values()), tally.failed, warnings))
            used.update(tally.excused)
            used_warnings.update(tally.warnings_excused)
            failures += tally.failures
    print()
    print("Known reader limits that excused a value (knownlimits.py):")
    for reason, count in sorted(used.items(), key=lambda item: -item[1]):
        print("  %5d  %s" % (count, reason))
    print()
    print("Warnings kept, each for the reader that needs the form (knownlimits.py):")
    for reason, count in sorted(used_warnings.items(), key=lambda item: -item[1]):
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
