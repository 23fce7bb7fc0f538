#!/usr/bin/python3
"""Writes the same contact cells as make_contacts_xlsx into a BIFF8 .xls
(65,000 rows by default; the format holds at most 65,536).
Usage: make_contacts_xls.py OUTPUT.xls [ROWS]"""
import sys

import xlwt

FIRST = ["James", "Mary", "Robert", "Patricia", "John", "Jennifer", "Michael", "Linda", "David", "Elizabeth",
         "William", "Barbara", "Richard", "Susan", "Joseph", "Jessica", "Thomas", "Sarah", "Renée", "José"]
LAST = ["Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez", "Martinez",
        "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Müller", "O'Brien", "Nguyen", "Kowalski", "Zhang"]
CITY = ["Springfield", "Riverside", "Franklin", "Greenville", "Bristol", "Clinton", "Fairview", "Salem",
        "Madison", "Georgetown"]
STATE = ["CA", "TX", "NY", "FL", "IL", "PA", "OH", "GA", "NC", "MI"]
HEADER = ["First Name", "Last Name", "Company", "E-mail Address", "Mobile Phone", "Home Street", "Home City",
          "Home State", "Home Postal Code", "Notes"]


def main():
    out = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 65000
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Contacts")
    for c, name in enumerate(HEADER):
        sheet.write(0, c, name)
    for r in range(1, rows + 1):
        first = FIRST[r % len(FIRST)]
        last = LAST[(r // 7) % len(LAST)]
        sheet.write(r, 0, first)
        sheet.write(r, 1, last)
        sheet.write(r, 2, "Company %d" % (r % 1000))
        sheet.write(r, 3, "%s.%s%d@example.com" % (first, last, r))
        sheet.write(r, 4, 4155550000.0 + r)
        sheet.write(r, 5, "%d Main Street" % r)
        sheet.write(r, 6, CITY[r % len(CITY)])
        sheet.write(r, 7, STATE[(r // 3) % len(STATE)])
        sheet.write(r, 8, float(10000 + r % 89999))
        if r % 4 == 0:
            sheet.write(r, 9, "Met at conference %d" % (r % 50))
        if r % 1000 == 0:
            sheet.flush_row_data()
    book.save(out)


if __name__ == "__main__":
    main()
