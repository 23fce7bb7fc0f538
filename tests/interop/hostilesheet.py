"""The contact sheet of hostile values that `make interop` converts.

Every one of the 60 fields gets, contact after contact, each value of a pool
of awkward texts: separators of every vCard version, backslashes (one ending
the value), "=" and quoted-printable look-alikes, line breaks of every kind,
non-ASCII, spaces at either end, long values. Telephone fields get numbers
written the ways people write them, number cells among them; the two dates
get date cells, date texts and texts that are not dates. Some contacts leave
name fields out so that every name rule is met.
"""
import datetime

import xlsxwriter

FIELDS = [
    "FirstName", "Last Name", "Middle Name", "Full Name", "Prefix", "Suffix", "Job Title", "Company",
    "Email Address", "Email Address2", "Email Address3", "WebPage Address", "IMAddress", "Business Address",
    "Business Street", "Business State", "Business City", "Business Postal Code", "Business Country",
    "Home Address", "Home Street", "Home State", "Home City", "Home Postal Code", "Home Country",
    "Other Address", "Other Street", "Other State", "Other City", "Other Postal Code", "Other Country",
    "Business Number", "Business Number 2", "Business Fax", "Home Number", "Home Number 2", "Home Fax",
    "Other Number", "Other Fax", "Mobile Number", "Primary Number", "Company Number", "Assistant Number",
    "Radio Number", "Telex Number", "TTY/TDD Number", "pager Number", "ISDN Number", "Car Number",
    "CallBack Number", "Department", "Assistant's Name", "Manager's Name", "Office Address", "Profession",
    "Nick Name", "Spouse/Partner Name", "Birthday", "Anniversary", "Notes",
]

TELEPHONE_FIELDS = [
    "Business Number", "Business Number 2", "Business Fax", "Home Number", "Home Number 2", "Home Fax",
    "Other Number", "Other Fax", "Mobile Number", "Primary Number", "Company Number", "Assistant Number",
    "Radio Number", "Telex Number", "TTY/TDD Number", "pager Number", "ISDN Number", "Car Number",
    "CallBack Number",
]
DATE_FIELDS = ["Birthday", "Anniversary"]
# Number cells in text fields, shown as the spreadsheet shows them.
NUMBER_FIELDS = {"Business Postal Code": 62701.0, "Home Postal Code": 1234.5, "Job Title": 0.000125,
                 "Nick Name": 1e21, "Department": -42.0}
NAME_FIELDS = ["FirstName", "Last Name", "Middle Name", "Full Name", "Prefix", "Suffix"]

TEXTS = [
    "Lee, Jr.",
    "Smith; Jones & Partners",
    "C:\\Users\\ann\\notes",
    "ends in a backslash\\",
    "=41 is not A, =3D is not =, and = alone",
    "two\nlines",
    "windows\r\nbreak",
    "old mac\rbreak",
    "Zo\u00eb \u00dcnal \u5c71\u7530 \u03a9\u03bc\u03ad\u03b3\u03b1 \u2603",
    "\\n is not a break, \\, is not a comma, \\; not a semicolon",
    "colon: value; semi, comma",
    "  spaces at both ends  ",
    "long " + "abcdefghij" * 30 + " end",
    "tab\tinside",
    "all of them: a,b;c\\d=e\r\nf\rg\nh:i",
    "plain",
    "\u00e9=\u00e8;\u00e0,\u00e7\\",
    "last line breaks\n",
]

# The N of each text above when it stands alone in Full Name, where it
# splits as a person's name; every other text is no name and leaves N empty.
SPLIT_FULL_NAMES = {
    "Lee, Jr.": ["Lee", "", "", "", "Jr."],
    "  spaces at both ends  ": ["ends", "spaces", "at both", "", ""],
    TEXTS[12]: ["end", "long", "abcdefghij" * 30, "", ""],
    "plain": ["", "plain", "", "", ""],
    "last line breaks\n": ["breaks", "last", "line", "", ""],
}

# Numbers as people type them; a number cell is marked by a float.
PHONES = [
    "+1 555 0100, ext. 5",
    "555-0101; ask for Ann",
    "(555) 0102\\",
    "555\n0103",
    "+44 20 7946 0958",
    "555=0105",
    "tel:+1-555-0106",
    5550107.0,
    "0049 (0)30 1234-567",
    "+1.555.0109 x12",
    "  555 0110  ",
    "555\r\n0111",
    "\u0665\u0665\u0665 0112",
    "#31#555*0113",
    "+33 1 42 68 53 00",
    "1-800-FLOWERS",
    "555,0116",
    "555;0117",
]

# What the conversion writes for each number cell above (by its text, as
# `lumora-convert cells` prints it), read for no region: several numbers
# in one cell part, "tel:" goes, an extension and a comma pause after a
# number are written after a "p", the one form every reader keeps apart;
# what is not read as a number stays as typed.
WRITTEN_NUMBERS = {
    "+1 555 0100, ext. 5": ["+1 555 0100p5"],
    "555\n0103": ["555", "0103"],
    "tel:+1-555-0106": ["+1-555-0106"],
    "+1.555.0109 x12": ["+1.555.0109p12"],
    "  555 0110  ": ["555 0110"],
    "555\r\n0111": ["555", "0111"],
    "555;0117": ["555", "0117"],
}

DATES = [
    datetime.date(1985, 3, 14),
    "3/14/1985",
    "1985-03-14",
    "14/03/1985",
    "not a date, really",
    "1985",
    datetime.date(2001, 12, 31),
    "12/5/80",
    "31/02/1999",
    "2010-06-01 10:30",
    "spring; maybe\\summer",
    "  ",
]


def value_for(field, contact):
    """The cell of one field for one contact (0-based), or None for an empty cell."""
    index = FIELDS.index(field)
    if field in NAME_FIELDS:
        # 0: every part; 1: no full name (FN composed); 2: full name alone;
        # 3: prefix, middle and suffix beside a full name; then every part again.
        shape = contact % 4
        if shape == 1 and field == "Full Name":
            return None
        if shape == 2 and field != "Full Name":
            return None
        if shape == 3 and field in ("FirstName", "Last Name"):
            return None
    if field == "Company" and contact % 5 == 4:
        return None  # a department alone
    if field in NUMBER_FIELDS and contact % 3 == 0:
        return NUMBER_FIELDS[field]
    if field in TELEPHONE_FIELDS:
        return PHONES[(contact + index) % len(PHONES)]
    if field in DATE_FIELDS:
        return DATES[(contact + index) % len(DATES)]
    return TEXTS[(contact + index) % len(TEXTS)]


def contact_count():
    # Every pool value reaches every field at least once.
    return max(len(TEXTS), len(PHONES), len(DATES))


def write_workbook(path):
    workbook = xlsxwriter.Workbook(path)
    sheet = workbook.add_worksheet("Contacts")
    date_format = workbook.add_format({"num_format": "m/d/yyyy"})
    for column, field in enumerate(FIELDS):
        sheet.write_string(0, column, field)
    for contact in range(contact_count()):
        for column, field in enumerate(FIELDS):
            value = value_for(field, contact)
            row = contact + 1
            if value is None:
                continue
            if isinstance(value, float):
                sheet.write_number(row, column, value)
            elif isinstance(value, datetime.date):
                sheet.write_datetime(row, column, datetime.datetime(value.year, value.month, value.day), date_format)
            else:
                sheet.write_string(row, column, value)
    workbook.close()
    return contact_count()
