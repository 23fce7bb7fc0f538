#!/usr/bin/python3
"""Writes the sheets and photos the groups interop run converts.

google.csv     a Google Contacts export (newer format): Labels with its
               system labels, kinds in columns of their own, several values
               in a cell with " ::: ", a photo address
outlook.csv    an Outlook export with Categories and columns no field takes
icloud.xlsx    an iCloud-style sheet: a Group column, labelled phones and
               e-mails, photos as data: URIs
handmade.xlsx  a sheet made by hand: photo paths, groups, custom columns
photos/        the images the hand-made sheet names (PNG, BMP, GIF)

Run it again after changing it; the files it writes are committed.
"""
import base64
import os
import struct
import zlib

import xlsxwriter

HERE = os.path.dirname(os.path.realpath(__file__))


def png(width, height, pixel):
    """A truecolour PNG: pixel(x, y) -> (r, g, b)."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def bmp(width, height, pixel):
    """A 24-bit BMP, rows bottom up and padded to four bytes."""
    pad = (4 - width * 3 % 4) % 4
    rows = b"".join(bytes(c for x in range(width) for c in reversed(pixel(x, y))) + b"\0" * pad
                    for y in reversed(range(height)))
    header = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


# A 1 x 1 GIF, as small as a GIF gets.
GIF = base64.b64decode("R0lGODlhAQABAIAAAAUEBAAAACwAAAAAAQABAAACAkQBADs=")


def quarters(x, y):
    return (200 if x < 400 else 40, 60 if y < 300 else 180, 128)


def portrait(x, y):
    return (200, 80, 60) if (x - 60) ** 2 + (y - 50) ** 2 < 900 else (240, 230, 210)


def write_photos():
    folder = os.path.join(HERE, "photos")
    os.makedirs(folder, exist_ok=True)
    # Larger than a card takes: the conversion scales it to 512 px.
    with open(os.path.join(folder, "ann.png"), "wb") as f:
        f.write(png(800, 600, quarters))
    with open(os.path.join(folder, "bob.bmp"), "wb") as f:
        f.write(bmp(120, 100, portrait))
    with open(os.path.join(folder, "cem.gif"), "wb") as f:
        f.write(GIF)


def write_csv(name, rows):
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="") as f:
        for row in rows:
            cells = []
            for cell in row:
                text = str(cell)
                if any(c in text for c in ',"\n'):
                    text = '"' + text.replace('"', '""') + '"'
                cells.append(text)
            f.write(",".join(cells) + "\r\n")


def write_google():
    header = ["First Name", "Middle Name", "Last Name", "Nickname", "Organization Name", "Organization Title",
              "Birthday", "Notes", "Photo", "Labels", "E-mail 1 - Label", "E-mail 1 - Value", "E-mail 2 - Label",
              "E-mail 2 - Value", "Phone 1 - Label", "Phone 1 - Value", "Phone 2 - Label", "Phone 2 - Value",
              "Phone 3 - Label", "Phone 3 - Value", "Address 1 - Label", "Address 1 - Formatted",
              "Address 1 - Street", "Address 1 - City", "Address 1 - Postal Code", "Address 1 - Country",
              "Website 1 - Label", "Website 1 - Value", "Event 1 - Label", "Event 1 - Value", "Relation 1 - Label",
              "Relation 1 - Value"]
    rows = [header,
            ["Ann", "", "Lee", "Annie", "Lee & Co", "Owner", "1985-03-14", "met at the fair",
             "https://lh3.googleusercontent.com/contacts/ann-photo", "* myContacts ::: Choir ::: * starred",
             "* Home", "ann@home.example ::: ann.lee@home.example", "Work", "ann@leeco.example",
             "Mobile", "+1 202 555 0101", "Work", "+1 202 555 0102", "WhatsApp", "+1 202 555 0103",
             "Home", "1 Main St\nSpringfield 12345\nUSA", "1 Main St", "Springfield", "12345", "USA",
             "Blog", "https://ann.example/blog", "Wedding", "2010-06-01", "Spouse", "Bob Lee"],
            ["Jürgen", "K.", "Müller", "", "", "", "", "", "", "* myContacts ::: Familie",
             "", "juergen@example.de", "", "", "Home", "+49 30 1234567", "", "", "", "",
             "Work", "", "Hauptstr. 5", "Berlin", "10115", "Germany", "", "", "", "", "Mother", "Erika Müller"]]
    write_csv("google.csv", rows)


def write_outlook():
    header = ["First Name", "Middle Name", "Last Name", "Title", "Company", "Department", "Job Title",
              "Business Street", "Business City", "Business Postal Code", "Business Phone", "Mobile Phone",
              "E-mail Address", "E-mail 2 Address", "Categories", "Notes", "Private", "Priority", "Mileage",
              "Customer ID"]
    rows = [header,
            ["Carla", "", "Diaz", "Dr.", "Diaz Labs", "Research", "Director", "9 Lab Rd", "Austin", "78701",
             "+1 512 555 0110", "+1 512 555 0111", "carla@diazlabs.example", "carla@home.example",
             "Business;VIP", "prefers e-mail", "False", "Normal", "", "C-1001"],
            ["Dan", "", "Evans", "", "", "", "", "", "", "", "", "+44 7700 900123", "dan@example.co.uk", "",
             "Friends", "", "False", "Normal", "12 km", ""]]
    write_csv("outlook.csv", rows)


def write_icloud():
    book = xlsxwriter.Workbook(os.path.join(HERE, "icloud.xlsx"))
    sheet = book.add_worksheet("Contacts")
    photo = "data:image/png;base64," + base64.b64encode(png(64, 64, portrait)).decode("ascii")
    rows = [["First", "Last", "Group", "Phone (mobile)", "Phone (iPhone)", "Email (home)", "Email (work)",
             "Photo", "Note"],
            ["Eve", "Fox", "Book Club", "+1 415 555 0120", "+1 415 555 0121", "eve@fox.example",
             "eve@work.example", photo, "allergic to cats"],
            ["Finn", "Gray", "Book Club, Climbing", "+1 415 555 0130", "", "finn@gray.example", "", "", ""]]
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            sheet.write_string(r, c, value)
    book.close()


def write_handmade():
    book = xlsxwriter.Workbook(os.path.join(HERE, "handmade.xlsx"))
    sheet = book.add_worksheet("Members")
    rows = [["Name", "Surname", "Email", "Mobile", "WhatsApp", "Mobile 2", "Private E-mail", "Hobby",
             "Customer No.", "Groups", "Picture", "Joined"],
            ["Ann", "Lee", "ann@lee.example", "+1 202 555 0101", "+1 202 555 0199", "+1 202 555 0198",
             "ann.private@lee.example", "Chess", "K-17", "Choir; Chess Club", "photos/ann.png", "2019-05-04"],
            ["Bob", "Roe", "bob@roe.example; bob2@roe.example", "+1 202 555 0202", "", "", "", "Sailing", "K-18",
             "Sailing", "photos/bob.bmp", ""],
            ["Cem", "Ak", "cem@ak.example", "", "", "", "", "", "K-19", "", "photos/cem.gif", ""],
            ["Dee", "Bo", "dee@bo.example", "", "", "", "", "", "K-20", "Choir", "photos/missing.jpg", ""]]
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            sheet.write_string(r, c, value)
    book.close()


if __name__ == "__main__":
    write_photos()
    write_google()
    write_outlook()
    write_icloud()
    write_handmade()
