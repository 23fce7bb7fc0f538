#!/usr/bin/python3
"""Groups, photos, custom labels and split values in real readers.

Converts the sheets of tests/interop/groups (a Google Contacts export, an
Outlook export with Categories, an iCloud-style sheet, a hand-made sheet
with photo paths, groups and custom columns; make_sheets.py writes them)
with lumora-convert in vCard 2.1, 3.0 and 4.0, and hands each file to
python3-vobject, KDE KContacts, Evolution's EDS, ez-vcard and Android's
own importer. Every contact must arrive once with each e-mail address once,
each group, its photo (a JPEG within 200 KB), each custom label on its
value and each note line, except where a reader is known not to keep a
form (KNOWN_LIMITS, each measured). The group cards ("Groups.vcf") must be
accepted by every reader, one card per group.

Usage: run-groups-interop.py --convert LUMORA_CONVERT --readers PREFIX --work DIR --android ANDROID_VCF
Exit status 0 when nothing failed.
"""
import argparse
import base64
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

SHEETS = os.path.join(HERE, "groups")
VERSIONS = ["2.1", "3.0", "4.0"]
READERS = ["vobject", "kcontacts", "eds", "ezvcard"]

# (reader, version or None, what): why a reader does not show it. Measured:
KNOWN_LIMITS = {
    # Android's importer files no CATEGORIES: a group there needs a group row of the phone's own.
    ("android", None, "groups"): "Android's importer drops CATEGORIES",
    # KContacts 5.103 drops every itemN.-grouped TEL, EMAIL and URL (the form
    # Apple's, Google's and Android's books take labels from).
    ("kcontacts", None, "labels"): "KContacts drops item-grouped lines",
    # 4.0's PHOTO is a data: URI (RFC 6350); ez-vcard and EDS keep it.
    ("kcontacts", "4.0", "photo"): "KContacts reads no data: URI photo",
    ("vobject", "4.0", "photo"): "vobject cuts a data: URI at its comma",
    ("android", "4.0", "photo"): "Android ignores a data: URI photo",
}

# sheet -> (options, {FN: expectation}). An expectation names the e-mail
# addresses, the groups, whether a photo is on the card, the labelled
# phones and e-mails as (label, value), and lines the note holds.
SHEET_CASES = {
    "google.csv": ([], {
        "Ann Lee": dict(emails={"ann@home.example", "ann.lee@home.example", "ann@leeco.example"},
                        groups={"Choir", "Imported"}, photo=False,
                        labels={("WhatsApp", "+1 202 555 0103")}, notes=["met at the fair"]),
        "Jürgen K. Müller": dict(emails={"juergen@example.de"}, groups={"Familie", "Imported"}, photo=False,
                                 labels=set(), notes=[]),
    }),
    "outlook.csv": (["--unmapped", "notes"], {
        "Dr. Carla Diaz": dict(emails={"carla@diazlabs.example", "carla@home.example"},
                           groups={"Business", "VIP", "Imported"}, photo=False, labels=set(),
                           notes=["prefers e-mail", "Customer ID: C-1001", "Private: False"]),
        "Dan Evans": dict(emails={"dan@example.co.uk"}, groups={"Friends", "Imported"}, photo=False,
                          labels=set(), notes=["Mileage: 12 km"]),
    }),
    "icloud.xlsx": (["--map", "Phone (mobile)=Mobile Number", "--map", "Phone (iPhone)=Custom Phone",
                     "--label", "Phone (iPhone)=iPhone", "--map", "Email (home)=Custom Email",
                     "--label", "Email (home)=home", "--map", "Email (work)=Custom Email",
                     "--label", "Email (work)=work"], {
        "Eve Fox": dict(emails={"eve@fox.example", "eve@work.example"}, groups={"Book Club", "Imported"},
                        photo=True, labels={("iPhone", "+1 415 555 0121")}, notes=["allergic to cats"]),
        "Finn Gray": dict(emails={"finn@gray.example"}, groups={"Book Club", "Climbing", "Imported"},
                          photo=False, labels=set(), notes=[]),
    }),
    "handmade.xlsx": (["--map", "Name=FirstName", "--map", "WhatsApp=Custom Phone", "--map",
                       "Mobile 2=Custom Phone", "--map", "Private E-mail=Custom Email", "--label",
                       "Private E-mail=Private", "--map", "Hobby=Custom Text", "--map", "Customer No.=Custom Text",
                       "--map", "Joined=Custom Date"], {
        "Ann Lee": dict(emails={"ann@lee.example", "ann.private@lee.example"},
                        groups={"Choir", "Chess Club", "Imported"}, photo=True,
                        labels={("WhatsApp", "+1 202 555 0199"), ("Mobile 2", "+1 202 555 0198"),
                                ("Private", "ann.private@lee.example")},
                        notes=["Hobby: Chess", "Customer No.: K-17"]),
        "Bob Roe": dict(emails={"bob@roe.example", "bob2@roe.example"}, groups={"Sailing", "Imported"}, photo=True,
                        labels=set(), notes=["Hobby: Sailing", "Customer No.: K-18"]),
        "Cem Ak": dict(emails={"cem@ak.example"}, groups={"Imported"}, photo=True, labels=set(),
                       notes=["Customer No.: K-19"]),
        # Its photo file is missing: the card goes without, the summary says so.
        "Dee Bo": dict(emails={"dee@bo.example"}, groups={"Choir", "Imported"}, photo=False, labels=set(),
                       notes=["Customer No.: K-20"]),
    }),
}


def raw_lines(card):
    return card.get("_raw") or []


def raw_values(card, name):
    return [line.get("values") or [] for line in raw_lines(card) if (line.get("name") or "").upper() == name]


def photo_bytes(text):
    """The size of a photo a reader shows: "<N bytes>", base64 or a data: URI."""
    if not isinstance(text, str) or not text:
        return 0
    match = re.fullmatch(r"<(\d+) bytes>", text)
    if match:
        return int(match.group(1))
    if text.startswith("data:image/jpeg;base64,"):
        text = text.split(",", 1)[1]
    try:
        data = base64.b64decode(re.sub(r"\s", "", text), validate=True)
    except ValueError:
        return 0
    return len(data) if data.startswith(b"\xff\xd8") else 0


def desktop_view(reader, card):
    """(emails, groups, photo sizes, labels, note) as the reader shows them."""
    emails = list(card.get("emails") or [])
    extra = card.get("_extra") or {}
    if reader == "kcontacts":
        groups = list(extra.get("categories") or [])
        photos = [photo_bytes(extra.get("photo"))] if extra.get("photo") else []
    elif reader == "eds":
        groups = [g for values in raw_values(card, "CATEGORIES") for v in values for g in v.split(",") if g]
        photos = [photo_bytes(values[0]) for values in raw_values(card, "PHOTO") if values]
    else:
        groups = [g for values in raw_values(card, "CATEGORIES") for g in values if g]
        photos = [photo_bytes(values[0]) for values in raw_values(card, "PHOTO") if values]
    # A label: the X-ABLabel of the line's own item group.
    by_group = {}
    for line in raw_lines(card):
        if line.get("group") and (line.get("name") or "").upper() == "X-ABLABEL":
            by_group[line["group"].lower()] = (line.get("values") or [""])[0]
    labels = set()
    for line in raw_lines(card):
        name = (line.get("name") or "").upper()
        group = (line.get("group") or "").lower()
        if name in ("TEL", "EMAIL") and group in by_group:
            labels.add((by_group[group], (line.get("values") or [""])[0]))
    # EMAIL;TYPE=home|work is a label too, where the reader keeps its type.
    return emails, groups, photos, labels, card.get("note") or ""


def android_view(card):
    emails = [e.get("address") for e in card.get("emails") or []]
    labels = {(p.get("label"), p.get("number")) for p in card.get("phones") or [] if p.get("label")}
    labels |= {(e.get("label"), e.get("address")) for e in card.get("emails") or [] if e.get("label")}
    photos = [1 for r in card.get("rows") or [] if r.get("mimetype") == "vnd.android.cursor.item/photo"]
    return emails, [], photos, labels, "\n".join(card.get("notes") or [])


def digits(text):
    return re.sub(r"[^0-9+]", "", text or "")


class Run:
    def __init__(self):
        self.checked = 0
        self.excused = {}
        self.failures = []

    def check(self, reader, version, what, ok, where):
        self.checked += 1
        if ok:
            return
        limit = KNOWN_LIMITS.get((reader, version, what)) or KNOWN_LIMITS.get((reader, None, what))
        if limit:
            self.excused[limit] = self.excused.get(limit, 0) + 1
            return
        self.failures.append("%s %s %s: %s" % (reader, version, what, where))


def check_card(run, reader, version, fn, card, want, view):
    emails, groups, photos, labels, note = view
    where = "%s: " % fn
    wanted_emails = set(want["emails"])
    labelled = {value for _, value in want["labels"]} & wanted_emails
    if labelled and ((reader, None, "labels") in KNOWN_LIMITS) and not labelled & set(emails):
        # The reader drops a labelled line whole: the address goes with its label.
        run.check(reader, version, "labels", False, where + "labelled e-mails %s dropped" % sorted(labelled))
        wanted_emails -= labelled
    run.check(reader, version, "emails", sorted(emails) == sorted(wanted_emails),
              where + "e-mails %s, want each of %s once" % (sorted(emails), sorted(wanted_emails)))
    if want["groups"]:
        run.check(reader, version, "groups", sorted(groups) == sorted(want["groups"]),
                  where + "groups %s, want %s" % (sorted(groups), sorted(want["groups"])))
    ok_photo = len(photos) == (1 if want["photo"] else 0) and all(0 < p <= 200 * 1024 for p in photos)
    run.check(reader, version, "photo", ok_photo, where + "photos %s, want %d" % (photos, 1 if want["photo"] else 0))
    for label, value in want["labels"]:
        found = any(l == label and (v == value or digits(v) == digits(value)) for l, v in labels)
        run.check(reader, version, "labels", found, where + "no %r on %s (read %s)" % (label, value, sorted(labels)))
    for line in want["notes"]:
        run.check(reader, version, "notes", line in note.replace("\r\n", "\n"), where + "note has no %r" % line)


def read_android(android, path):
    out = subprocess.run([android, path], capture_output=True, timeout=300)
    return json.loads(out.stdout.decode("utf-8")).get("cards", [])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--convert", required=True)
    parser.add_argument("--readers", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--android", required=True, help="a built android-vcf")
    args = parser.parse_args()
    opened = readerset.open_readers(args.readers, args.android, "groups interop")
    if opened is None:
        return 2
    module, available = opened
    readers = READERS + (["android"] if "android" in available else [])

    shutil.rmtree(args.work, ignore_errors=True)
    run = Run()
    env = dict(os.environ, LC_ALL="C.UTF-8")
    for sheet, (options, cases) in SHEET_CASES.items():
        for version in VERSIONS:
            folder = os.path.join(args.work, sheet, version)
            os.makedirs(folder)
            subprocess.run([args.convert, "convert", os.path.join(SHEETS, sheet), "--output", folder, "--map", "auto",
                            "--single-file", "--quiet", "--vcard", version, "--group", "Imported", "--groups-as",
                            "both"] + options, check=True, env=env)
            path = os.path.join(folder, "All Contacts.vcf")
            groups_path = os.path.join(folder, "Groups.vcf")
            wanted_groups = {g for want in cases.values() for g in want["groups"]}
            for reader in readers:
                if reader == "android":
                    cards = read_android(args.android, path)
                    views = {c.get("displayName"): android_view(c) for c in cards}
                    group_cards = [c.get("displayName") for c in read_android(args.android, groups_path)]
                else:
                    cards = module.run_reader(reader, path, raw=True)["cards"]
                    views = {c.get("fn"): desktop_view(reader, c) for c in cards}
                    group_cards = [c.get("fn") for c in module.run_reader(reader, groups_path)["cards"]]
                run.check(reader, version, "cards", len(cards) == len(cases),
                          "%s: %d cards, want %d" % (sheet, len(cards), len(cases)))
                run.check(reader, version, "group cards", sorted(group_cards) == sorted(wanted_groups),
                          "%s: group cards %s, want %s" % (sheet, sorted(group_cards), sorted(wanted_groups)))
                for fn, want in cases.items():
                    if fn not in views:
                        run.failures.append("%s %s %s: no card named %s (read %s)" % (
                            reader, version, sheet, fn, sorted(str(k) for k in views)))
                        continue
                    check_card(run, reader, version, "%s %s" % (sheet, fn), None, want, views[fn])
    print("groups interop: %d checks in %s, %d excused, %d failed" % (
        run.checked, " ".join(readers), sum(run.excused.values()), len(run.failures)))
    for limit, count in sorted(run.excused.items()):
        print("  excused %3d: %s" % (count, limit))
    for failure in run.failures:
        print("  FAIL " + failure)
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
