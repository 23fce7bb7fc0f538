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
NOT_TEXT_TO_ICALJS = ["URL", "X-MS-ASSISTANT", "X-MS-MANAGER", "X-MS-SPOUSE", "X-MS-IMADDRESS"]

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
    ("icaljs", ["2.1"], ["*"], has("\r", "\n", ";", "\\", "=", ","),
     "ical.js reads 3.0 and 4.0 only: it accepts 2.1 cards but decodes no quoted-printable, the "
     "form 2.1 needs for line breaks, ';' and backslashes, and splits some text at commas, which "
     "2.1 does not escape"),
    ("kcontacts", ["3.0", "4.0"], ["N"], all_empty,
     "KContacts gives no N at all for an N of empty components (a full name that is no person's name)"),
    ("android", VERSIONS, ["TEL"], always,
     "Android keeps only the dialable characters of a number (digits, *, #, a leading +, p and w) "
     "and formats it; the kind and the digits are checked"),
    ("android", VERSIONS, ["*"], padded,
     "Android trims spaces and line breaks at both ends of every value"),
    ("android", VERSIONS, ["ROLE", "LABEL"], always,
     "Android's importer drops ROLE and LABEL: it has no field for them"),
    ("android", VERSIONS, ["EMAIL.tlx"], always,
     "Android has no telex e-mail: the telex line is also kept as an e-mail labelled TLX, beside "
     "the Telex phone of Android's own row"),
]


def excuse(reader, version, field, expected):
    """The reason that excuses a difference, or None."""
    for name, versions, fields, when, reason in LIMITS:
        if name != reader or version not in versions:
            continue
        if "*" not in fields and field not in fields and field.split(".")[0] not in fields:
            continue
        if when(expected):
            return reason
    return None
