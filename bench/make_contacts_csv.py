#!/usr/bin/python3
"""Writes a contact export as address books and spreadsheets save it as CSV:
a header row and N rows of 10 columns, comma-separated, CRLF, UTF-8, with
quoted fields where a comma or a quote needs them (Python's csv module).
Usage: make_contacts_csv.py OUTPUT.csv [ROWS]"""
import csv
import sys

FIRST = ["James", "Mary", "Robert", "Patricia", "John", "Jennifer", "Michael", "Linda", "David", "Elizabeth",
         "William", "Barbara", "Richard", "Susan", "Joseph", "Jessica", "Thomas", "Sarah", "Renée", "José"]
LAST = ["Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez", "Martinez",
        "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Müller", "O'Brien", "Nguyen", "Kowalski", "Zhang"]
CITY = ["Springfield", "Riverside", "Franklin", "Greenville", "Bristol", "Clinton", "Fairview", "Salem", "Madison",
        "Georgetown"]
STATE = ["CA", "TX", "NY", "FL", "IL", "PA", "OH", "GA", "NC", "MI"]


def main():
    path = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    with open(path, "w", encoding="utf-8", newline="") as out:
        writer = csv.writer(out)
        writer.writerow(["First Name", "Last Name", "Company", "E-mail Address", "Mobile Phone", "Home Street",
                         "Home City", "Home State", "Home Postal Code", "Notes"])
        for r in range(1, rows + 1):
            first = FIRST[r % len(FIRST)]
            last = LAST[(r // 7) % len(LAST)]
            notes = ""
            if r % 4 == 0:
                notes = 'Met at conference %d, "keynote"' % (r % 50) if r % 8 == 0 else "Met at conference %d" % (r % 50)
            writer.writerow([first, last, "Company %d" % (r % 1000), "%s.%s%d@example.com" % (first, last, r),
                             "0%d" % (4155550000 + r), "%d Main Street" % r, CITY[r % len(CITY)],
                             STATE[(r // 3) % len(STATE)], "%05d" % (r % 89999), notes])


if __name__ == "__main__":
    main()
