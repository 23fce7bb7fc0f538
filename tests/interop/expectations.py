"""What a card must give back: the cell texts of one contact, field by field,
as each reader's decoded card and as Android's importer shows them.

The values come from `lumora-convert cells`, the text the conversion itself
reads; what is checked is that each reader gives that text back.
"""
import datetime
import re

import hostilesheet
import realsheet

ISO_DATE = re.compile(r"^([0-9]{4})([-/])([0-9]{1,2})\2([0-9]{1,2})(?:[T\s].*)?$", re.S)
SLASH_DATE = re.compile(r"^([0-9]{1,2})/([0-9]{1,2})/([0-9]{2}|[0-9]{4})(?:\s.*)?$", re.S)


def date_digits(text):
    """YYYYMMDD of a date text, or "" when it is not a date: M/D/Y (D/M/Y when
    only that reading is one), Y-M-D or Y/M/D, a time after it allowed."""
    text = text.strip()
    match = ISO_DATE.match(text)
    if match:
        year, month, day = int(match.group(1)), int(match.group(3)), int(match.group(4))
    else:
        match = SLASH_DATE.match(text)
        if not match:
            return ""
        month, day = int(match.group(1)), int(match.group(2))
        year = int(match.group(3))
        if len(match.group(3)) == 2:
            year += 2000 if year < 30 else 1900
        if month > 12 and day <= 12:
            month, day = day, month
    try:
        date = datetime.date(year, month, day)
    except ValueError:
        return ""
    return "%04d%02d%02d" % (date.year, date.month, date.day)


# What the conversion makes of a Full Name that stands alone, sheet by sheet.
SPLIT_FULL_NAMES = {**hostilesheet.SPLIT_FULL_NAMES, **realsheet.SPLIT_FULL_NAMES}


def breaks(value):
    """Line breaks of every kind as one: the card keeps a break, not its bytes."""
    return value.replace("\r\n", "\n").replace("\r", "\n")


def name_parts(c):
    return [c.get("Last Name", ""), c.get("FirstName", ""), c.get("Middle Name", ""), c.get("Prefix", ""),
            c.get("Suffix", "")]


def formatted_name(c):
    """FN: the full name, else the name parts in reading order, else the company."""
    if c.get("Full Name"):
        return c["Full Name"]
    person = " ".join(p for p in (c.get("Prefix"), c.get("FirstName"), c.get("Middle Name"), c.get("Last Name"),
                                  c.get("Suffix")) if p)
    return person or c.get("Company", "")


def structured_name(c):
    """N: the name parts, else the full name as the family name, else five empty parts."""
    parts = name_parts(c)
    if any(parts):
        return parts
    if c.get("Full Name"):
        return SPLIT_FULL_NAMES.get(c["Full Name"], ["", "", "", "", ""])
    return ["", "", "", "", ""]


ADDRESSES = [
    # ADR type, ext, street, locality, region, code, country, label
    ("home", None, "Home Street", "Home City", "Home State", "Home Postal Code", "Home Country", "Home Address"),
    ("work", "Office Address", "Business Street", "Business City", "Business State", "Business Postal Code",
     "Business Country", "Business Address"),
    ("postal", None, "Other Street", "Other City", "Other State", "Other Postal Code", "Other Country",
     "Other Address"),
]
ADR_KEYS = ["ext", "street", "locality", "region", "code", "country"]


def addresses(c):
    """(ADR type, [ext, street, locality, region, code, country], label) of each address."""
    for kind, *fields, label in ADDRESSES:
        yield kind, [c.get(f, "") if f else "" for f in fields], c.get(label, "")

# Android's kind (ContactsContract Phone.TYPE) for each telephone field.
ANDROID_PHONE_KINDS = {
    "Business Fax": 4, "Business Number": 3, "Business Number 2": 3, "Car Number": 9, "Home Fax": 5,
    "Home Number": 1, "Home Number 2": 1, "ISDN Number": 11, "Mobile Number": 2, "Other Number": 7,
    "pager Number": 6, "Other Fax": 13, "Primary Number": 12, "Radio Number": 14, "Telex Number": "telex",
    "TTY/TDD Number": 16, "CallBack Number": 8, "Company Number": 10, "Assistant Number": 19,
}
TELEPHONES_IN_ORDER = [
    "Business Fax", "Business Number", "Business Number 2", "Car Number", "Home Fax", "Home Number",
    "Home Number 2", "ISDN Number", "Mobile Number", "Other Number", "pager Number", "Other Fax", "Primary Number",
    "Radio Number", "Telex Number", "TTY/TDD Number", "CallBack Number", "Company Number", "Assistant Number",
]
RELATIONS = [("Assistant's Name", "X-MS-ASSISTANT", "1"), ("Manager's Name", "X-MS-MANAGER", "7"),
             ("Spouse/Partner Name", "X-MS-SPOUSE", "14")]


def written_numbers(field, cell):
    """The numbers a telephone cell is written as, one TEL line each; telex is no number to read."""
    return [cell] if field == "Telex Number" else hostilesheet.WRITTEN_NUMBERS.get(cell, [cell])


EMAIL_PIECE = re.compile(r"^[^\s@]+@[^\s@]+$")
WEB_PIECE = re.compile(r"^[^\s]*[.:/][^\s]*$")


def split_cell(cell, separators, piece):
    """The values of a cell that holds several addresses, each trimmed; a cell whose pieces are not
    all addresses (a text with a ';' or a line break) is one value as written."""
    parts = [part.strip() for part in re.split(separators, cell or "") if part.strip()]
    if len(parts) == 1 or not all(piece.match(part) for part in parts):
        return [cell] if cell else []
    return parts


def emails(c):
    """Every address of the three e-mail cells, in order: each cell splits at Google's ' ::: ', ',', ';' and
    line breaks when every piece is an address."""
    return [e for f in ("Email Address", "Email Address2", "Email Address3")
            for e in split_cell(c.get(f), r" ::: |[,;\r\n]", EMAIL_PIECE)]


def web_pages(c):
    """The web page cell's addresses: it splits at ' ::: ' and line breaks when every piece is one."""
    return split_cell(c.get("WebPage Address"), r" ::: |[\r\n]", WEB_PIECE)


def expected_values(c, version):
    """(check name, expected) pairs of one contact for the desktop readers."""
    out = [("N", structured_name(c)), ("FN", formatted_name(c))]
    if c.get("Company") or c.get("Department"):
        out.append(("ORG", [c.get("Company", ""), c.get("Department", "")]))
    for field, check in (("Nick Name", "NICKNAME"), ("Job Title", "TITLE"), ("Profession", "ROLE"),
                         ("Notes", "NOTE"), ("IMAddress", "X-MS-IMADDRESS")):
        if c.get(field):
            out.append((check, c[field]))
    if web_pages(c):
        out.append(("URL", web_pages(c)[0]))
        out.append(("URL.more", web_pages(c)[1:]))
    for field, check, _ in RELATIONS:
        if c.get(field):
            out.append((check, c[field]))
    out.append(("EMAIL", emails(c)))
    out.append(("TEL", [n for f in TELEPHONES_IN_ORDER if c.get(f) for n in written_numbers(f, c[f])]))
    for kind, values, label in addresses(c):
        if any(values):
            out.append(("ADR.%s" % kind, values))
        if label:
            out.append(("LABEL.%s" % kind, label))
    if c.get("Birthday"):
        digits = date_digits(c["Birthday"])
        if digits or version == "4.0":
            out.append(("BDAY", digits or c["Birthday"]))
    if c.get("Anniversary") and date_digits(c["Anniversary"]):
        out.append(("X-MS-ANNIVERSARY", date_digits(c["Anniversary"])))
    if version == "3.0":
        # Apple's labelled forms, which iCloud and Apple's Contacts read in 3.0
        out.append(("X-ABRELATEDNAMES", [c[f] for f, _, _ in RELATIONS if c.get(f)]))
        if c.get("Anniversary") and date_digits(c["Anniversary"]):
            d = date_digits(c["Anniversary"])
            out.append(("X-ABDATE", "%s-%s-%s" % (d[:4], d[4:6], d[6:])))
    return out


def android_expected(c, version):
    """(check name, expected) pairs of one contact for Android's importer."""
    out = [("N", structured_name(c)), ("FN", formatted_name(c))]
    if c.get("Company") or c.get("Department") or c.get("Job Title"):
        out.append(("ORG", [c.get("Company", ""), c.get("Department", ""), c.get("Job Title", "")]))
    for field, check in (("Nick Name", "NICKNAME"), ("Notes", "NOTE"), ("IMAddress", "IM"), ("Profession", "ROLE")):
        if c.get(field):
            out.append((check, c[field]))
    if web_pages(c):
        out.append(("URL", web_pages(c)[0]))
    for field, _, kind in RELATIONS:
        if c.get(field):
            out.append(("RELATION.%s" % kind, c[field]))
    out.append(("EMAIL", emails(c)))
    out.append(("TEL", [(ANDROID_PHONE_KINDS[f], n) for f in TELEPHONES_IN_ORDER if c.get(f)
                        for n in written_numbers(f, c[f])]))
    for kind, values, label in addresses(c):
        if any(values):
            out.append(("ADR.%s" % kind, values))
        if label:
            out.append(("LABEL", label))
    if c.get("Birthday"):
        digits = date_digits(c["Birthday"])
        if digits or version == "4.0":
            out.append(("BDAY", digits or c["Birthday"]))
    if c.get("Anniversary"):
        digits = date_digits(c["Anniversary"])
        if digits or version == "4.0":
            out.append(("ANNIVERSARY", digits or c["Anniversary"]))
    return out
