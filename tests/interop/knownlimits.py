"""What a reader cannot give back, however the card is written.

Each entry excuses a value only for the reader, versions and fields it names,
and only when the value holds what the reason is about; any other difference
fails the run. Fields are the check names of run-interop.py ("TEL", "FN",
"N", "ADR.street", "X-MS-SPOUSE", ...); "*" is every field.
"""
import re

from expectations import date_digits


def flat(value):
    return "\n".join(flat(v) for v in value) if isinstance(value, list) else value


def has(*chars):
    return lambda value: any(c in flat(value) for c in chars)


def padded(value):
    return any(v != v.strip() for v in (value if isinstance(value, list) else [value]))


def unsimplified(value):
    return value != " ".join(value.split())


def not_url(value):
    return re.search(r"[^A-Za-z0-9\-._~:/?#\[\]@!$&'()*+,;=%]", value) is not None


def component_ends_in_backslash(value):
    return isinstance(value, list) and any(v.endswith("\\") for v in value[:-1])


def non_ascii(value):
    return any(ord(c) > 0x7E for c in flat(value))


def ends_in_blank(value):
    return any(v.endswith((" ", "\t")) for v in (value if isinstance(value, list) else [value]))


def coded_in_quoted_printable(value):
    """What a 2.1 quoted-printable value writes as =XX: line breaks, '=', ';', '\\', non-ASCII, a blank at the end."""
    return has("\r", "\n", "=", ";", "\\")(value) or non_ascii(value) or ends_in_blank(value)


def all_empty(value):
    return isinstance(value, list) and not any(value)


def always(value):
    return True


def all_empty(value):
    return isinstance(value, list) and not any(value)


def not_a_date(value):
    return not date_digits(value)


VERSIONS = ["2.1", "3.0", "4.0"]
TEXT_2_1 = ["FN", "TITLE", "ROLE", "NICKNAME", "EMAIL", "URL", "NOTE", "LABEL", "TEL", "X-MS-ASSISTANT",
            "X-MS-MANAGER", "X-MS-SPOUSE", "X-MS-IMADDRESS"]
SINGLE_TEXT = TEXT_2_1 + ["BDAY"]
STRUCTURED = ["N", "ORG", "ADR"]
X_MS = ["X-MS-ASSISTANT", "X-MS-MANAGER", "X-MS-SPOUSE", "X-MS-IMADDRESS", "X-ABRELATEDNAMES"]
NOT_TEXT_TO_ICALJS = ["URL"] + X_MS

# (reader, versions, fields, when, reason)
LIMITS = [
    ("vobject", ["2.1"], TEXT_2_1, has(","),
     "vobject takes a 2.1 text value as a list and keeps only what stands before its first comma, "
     "whatever the encoding (=2C included)"),
    ("vobject", ["2.1"], TEXT_2_1, has("\\"),
     "vobject reads backslash escapes (\\n, \\, ...) in 2.1 text although 2.1 has none, even after "
     "decoding quoted-printable"),
    ("kcontacts", ["2.1"], STRUCTURED, has("\\"),
     "KContacts unescapes N, ORG and ADR in more than one pass: a backslash before a separator, "
     "written as 2.1's \\\\, joins two components"),
    ("kcontacts", ["3.0", "4.0"], ["*"], has("\\"),
     "KContacts unescapes 3.0 and 4.0 values in more than one pass: an escaped backslash comes back "
     "as a line break when an 'n' follows it, and joins two components before a separator"),
    ("kcontacts", ["3.0", "4.0"], SINGLE_TEXT, has(";"),
     "KContacts keeps the backslash of an escaped ';' in a single text value; 3.0 requires the "
     "escape and EDS splits the value without it"),
    ("kcontacts", VERSIONS, ["TEL"], unsimplified,
     "KContacts simplifies the white space of a number: a line break or a run of spaces becomes one "
     "space, and spaces at either end go"),
    ("kcontacts", VERSIONS, ["URL"], not_url,
     "KContacts keeps a web page as a URL: characters a URL cannot hold come back percent-encoded, "
     "and text that is no URL at all is dropped"),
    ("kcontacts", ["4.0"], ["BDAY"], not_a_date,
     "KContacts keeps a birthday only when it is a date; 4.0 writes other text as VALUE=text"),
    ("icaljs", ["3.0", "4.0"], SINGLE_TEXT, has(";"),
     "ical.js keeps the backslash of an escaped ';' in a single text value (FN, TITLE, TEL...); 3.0 "
     "requires the escape and EDS splits the value without it"),
    ("icaljs", ["3.0", "4.0"], STRUCTURED, component_ends_in_backslash,
     "ical.js splits N and ADR at every ';' that follows a backslash-free character, so a component "
     "ending in a backslash (written \\\\) joins the next one"),
    ("icaljs", ["3.0"], ["TEL"], has("\\", "\n", "\r"),
     "ical.js reads a 3.0 TEL as a phone number, not text: it takes every backslash away, so a line "
     "break comes back as 'n' and a backslash is lost"),
    ("icaljs", ["3.0", "4.0"], NOT_TEXT_TO_ICALJS, has("\\", ",", ";", "\n", "\r"),
     "ical.js unescapes nothing in URL (a URI to it) and in properties it does not know (X-...)"),
    ("icaljs", ["4.0"], ["LABEL"], has("\\", ",", ";", "\n", "\r"),
     "ical.js does not know LABEL in 4.0 (4.0 dropped it) and unescapes nothing in it"),
    ("icaljs", ["2.1"], ["*"], lambda v: has(",")(v) or coded_in_quoted_printable(v),
     "ical.js reads 3.0 and 4.0 only: it accepts 2.1 cards but decodes no quoted-printable, the "
     "form 2.1 needs for line breaks, ';', backslashes and the non-ASCII text of addresses, labels "
     "and notes, and splits some text at commas, which 2.1 does not escape"),
    ("ezvcard", ["2.1"], TEXT_2_1, has("\\"),
     "ez-vcard reads backslash escapes (\\n, \\, ...) in 2.1 text although 2.1 has none, even after "
     "decoding quoted-printable: BEGIN:VCARD / VERSION:2.1 / NOTE;ENCODING=QUOTED-PRINTABLE:C:=5Cdir "
     "reads 'C:dir'"),
    ("ezvcard", ["2.1"], ["NICKNAME"], has(","),
     "ez-vcard reads NICKNAME, a 3.0 property, as 3.0's comma-separated list in 2.1 too, where a comma "
     "is not escaped: NICKNAME:Lee, Jr. reads ['Lee', ' Jr.']"),
    ("ezvcard", ["3.0", "4.0"], X_MS, has("\\", ",", ";", "\n", "\r"),
     "ez-vcard keeps a property it does not know (X-...) as written and unescapes nothing in it: "
     "X-MS-SPOUSE:Lee\\, Jr. reads 'Lee\\, Jr.'"),
    ("sabre", ["2.1"], ["*"], coded_in_quoted_printable,
     "sabre/vobject 2.x decodes no quoted-printable, the form 2.1 needs for line breaks, ';', "
     "backslashes and the non-ASCII text of addresses, labels and notes: "
     "NOTE;ENCODING=QUOTED-PRINTABLE:a=0D=0Ab reads 'a=0D=0Ab'"),
    ("sabre", VERSIONS, SINGLE_TEXT + X_MS, has(",", ";"),
     "sabre/vobject 2.x keeps the backslash of an escaped ',' or ';' in a text value: "
     "NOTE:Lee\\, Jr. reads 'Lee\\, Jr.'"),
    ("sabre", VERSIONS, STRUCTURED, component_ends_in_backslash,
     "sabre/vobject 2.x splits N, ORG and ADR at every ';' that follows a backslash, so a part that "
     "ends in a backslash (written \\\\) joins the next one: N:A\\\\;B;;; reads ['A;B', '', ...]"),
    ("textvcard", ["2.1"], SINGLE_TEXT + X_MS, has(";"),
     "Text::vCard splits a 2.1 text value at ';' after decoding quoted-printable (=3B), then drops "
     "the whole value for having more parts than it expects: TITLE;ENCODING=QUOTED-PRINTABLE:a=3Bb "
     "reads nothing"),
    ("textvcard", ["2.1"], STRUCTURED, has(";", "\\"),
     "Text::vCard splits 2.1 N, ORG and ADR at every ';', escaped or not, and drops every part when "
     "there are more than it expects: N:a\\;b;c;;; reads no name"),
    ("textvcard", ["2.1"], ["URL.more"], always,
     "Text::vCard drops a 2.1 web address that holds ';' (above), so the web addresses after it move up one"),
    ("textvcard", ["3.0", "4.0"], ["*"], has("\n", "\r"),
     "Text::vCard leaves the escaped line break of 3.0 and 4.0 text as it stands: NOTE:a\\nb "
     "reads 'a\\nb'"),
    ("textvcard", ["3.0", "4.0"], STRUCTURED, component_ends_in_backslash,
     "Text::vCard splits N, ORG and ADR at every ';' that follows a backslash, so a part that ends "
     "in a backslash (written \\\\) joins the next one"),
    ("khard", ["2.1"], ["FN"], has(",", "\\"),
     "khard reads its cards with python3-vobject, which keeps only what stands before the first "
     "comma of a 2.1 text value and reads backslash escapes that 2.1 does not have"),
    ("kcontacts", VERSIONS, ["N"], all_empty,
     "KContacts gives no N at all for an N of empty components (a full name that is no person's name)"),
    ("kcontacts", ["3.0"], ["X-ABRELATEDNAMES", "X-ABDATE"], always,
     "KContacts drops the grouped lines of Apple's labelled form (item1.X-ABRELATEDNAMES, "
     "item1.X-ABDATE, item1.X-ABLabel) and keeps the X-MS-* twins beside them"),
    ("android", VERSIONS, ["TEL"], always,
     "Android keeps only the dialable characters of a number (digits, *, #, a leading +, p and w) "
     "and formats it; the kind and the digits are checked"),
    ("android", VERSIONS, ["*"], padded,
     "Android trims spaces and line breaks at both ends of every value"),
    ("android", VERSIONS, ["ROLE", "LABEL"], always,
     "Android's importer drops ROLE and LABEL: it has no field for them"),
]


# The same library handed the file another way has the same limits.
SAME_LIBRARY = {"vobject-qp": "vobject", "eds-crlf": "eds"}


def excuse(reader, version, field, expected):
    """The reason that excuses a difference, or None."""
    reader = SAME_LIBRARY.get(reader, reader)
    for name, versions, fields, when, reason in LIMITS:
        if name != reader or version not in versions:
            continue
        if "*" not in fields and field not in fields and field.split(".")[0] not in fields:
            continue
        if when(expected):
            return reason
    return None


# Why the values of the card readers are not compared, only whether they take
# every card: each decodes too little for a value to come back whatever the
# writer does.
VALUES_NOT_COMPARED = {
    "belcard": "keeps every value as written: no unescaping",
    "vcard4": "accepts or refuses; its values are not mapped by the harness",
    "vcard4-ts": "reads 4.0 only and gives ORG as one comma-split text",
    "vcard-parser": "a line splitter: no quoted-printable, splits every value at ';' and ','",
    "horde": "splits N, ADR and ORG also at an escaped ';'",
    "vformat": "splits every value at every ';', escaped or not, and keeps the escapes",
    "vcf": "decodes nothing (no quoted-printable, no unescaping): a naive reader's baseline",
}

KCONTACTS_EMAIL_ONCE = ("KContacts keeps an e-mail address once: a cell that names it twice gives it one line in "
                        "KContacts, the later one is dropped")
KCONTACTS_ONE_URL = ("the KContacts reader here shows the first web address only (KContacts keeps the others in "
                     "its extra URL list)")


# Warnings of a validator or parser that stay, each because a reader needs the
# form it is about: (reader, versions, property, message pattern, reason).
WARNINGS = [
    ("ezvcard-validate", ["2.1"], "NICKNAME", r"not supported in this vCard version",
     "2.1 has no NICKNAME, but Android, KContacts, EDS and vobject read it there as the nickname "
     "(checked above); an X- name would lose it in all of them"),
    ("ezvcard-validate", ["2.1", "3.0"], "TEL", r"Tel URIs are only supported by vCard version 4\.0",
     "ez-vcard takes a number that the sheet holds as a tel: URI for a URI even in a 2.1 or 3.0 text "
     "value; it gives the text back whole (checked above)"),
    ("ezvcard-validate", ["4.0"], "TEL", r'TYPE parameter value \("(car|isdn|msg)"\)',
     "car, isdn and msg are not RFC 6350 telephone types; KContacts keeps a number's kind only by "
     "these names (as x-car, x-isdn, x-msg it keeps none) and Android files car and ISDN by them"),
    ("ezvcard-validate", ["4.0"], "ADR", r'TYPE parameter value \("postal"\)',
     "postal is not an RFC 6350 address type; KContacts keeps the Other address's kind only as "
     "postal (beside other, which Android and EDS file as their Other address)"),
]

def has_line(pattern):
    return lambda card: re.search(pattern, card, re.M) is not None


def belcard_refuses(card):
    """What belcard's 4.0 grammar refuses: LABEL, a web address without a scheme, an escaped ';' in text."""
    return has_line(r"^LABEL[;:]")(card) or has_line(r"^URL[^:]*:(?![A-Za-z][A-Za-z0-9+.-]*:)")(card) or \
        has_line(r"^(FN|NICKNAME|TITLE|ROLE|NOTE|EMAIL|TEL|X-[A-Z-]+|RELATED|URL|LABEL|(item[0-9]+\.)?X-AB\w+)"
                 r"[^:]*:.*\\;")(card)


# Cards a reader refuses: (reader, versions, error pattern, reason, minimal card,
# what the refused card must hold). The run checks that the reader refuses each
# minimal card, and excuses a refusal only of a card that holds the cause.
REFUSALS = [
    ("vcard4", ["4.0"], r"unknown property: LABEL",
     "npm's vcard4 refuses a whole card for a LABEL property, which 4.0 dropped. Written as RFC "
     "6350's LABEL parameter of ADR instead, the label is lost in vobject, EDS and ical.js (and "
     "libvformat refuses the file when the parameter holds a backslash), so the property stays",
     "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nLABEL;TYPE=home:1 Main St\r\nEND:VCARD\r\n", has_line(r"^LABEL[;:]")),
    ("vcard4", ["4.0"], r"must have one of each BEGIN, VERSION and END",
     "npm's vcard4 takes a 'BEGIN:VCARD' inside a value (a note quoting a card) for the start of a card",
     "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nNOTE:BEGIN:VCARD\r\nEND:VCARD\r\n",
     has_line(r"^[^:\r\n]*:.*BEGIN:VCARD")),
    ("belcard", ["4.0"], r"not accepted by belcard's vCard 4\.0 grammar",
     "belcard's 4.0 grammar refuses a card with a LABEL property (see vcard4), a web page that is "
     "not a URI (www.example.org, as sheets hold it) or an escaped ';' in a text value, which RFC "
     "6350 allows and which EDS needs to keep a value whole",
     "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\\; B\r\nEND:VCARD\r\n", belcard_refuses),
]


def warning_excuse(reader, version, warning):
    """The reason a validator's warning stays, or None."""
    for name, versions, prop, pattern, reason in WARNINGS:
        if name == reader and version in versions and prop == warning.get("property") and \
                re.search(pattern, warning.get("message") or ""):
            return reason
    return None


def refusal_excuse(reader, version, error, card):
    """The reason a reader refuses a card, or None."""
    for name, versions, pattern, reason, _, cause in REFUSALS:
        if name == reader and version in versions and re.search(pattern, error or "") and cause(card):
            return reason
    return None
