"""A contact list as people keep one, which `make interop` converts beside
the hostile sheet: every one of the 60 columns, people with a little or a
lot filled in, company rows without any person's name, and address kinds
whose columns are there but empty for the row (the home address of a
company, the other address of most people).
"""
import datetime

import xlsxwriter

from hostilesheet import FIELDS

D = datetime.date

# One dict per row; a column a row does not name is an empty cell.
ROWS = [
    {"FirstName": "Anna", "Last Name": "Lindqvist", "Email Address": "anna.lindqvist@example.se",
     "Mobile Number": "+46 70 123 45 67", "Home Street": "Storgatan 12", "Home City": "Stockholm",
     "Home Postal Code": "114 55", "Home Country": "Sweden", "Birthday": D(1984, 5, 17)},
    {"Company": "Müller & Söhne GmbH", "Department": "Vertrieb", "Business Street": "Hauptstraße 5",
     "Business City": "Köln", "Business Postal Code": "50667", "Business Country": "Deutschland",
     "Business Number": "+49 221 1234567", "Business Fax": "+49 221 1234568",
     "Email Address": "info@mueller-soehne.example", "WebPage Address": "https://mueller-soehne.example"},
    {"Company": "Smith, Jones & Partners LLP", "Business Street": "10 King Street", "Business City": "London",
     "Business Postal Code": "EC2V 8AN", "Business Country": "United Kingdom", "Company Number": "+44 20 7946 0000"},
    {"Prefix": "Dr.", "FirstName": "Hans-Peter", "Middle Name": "Karl", "Last Name": "Müller", "Suffix": "Jr.",
     "Full Name": "Dr. Hans-Peter K. Müller Jr.", "Job Title": "Chefarzt", "Company": "Klinikum Nord",
     "Department": "Kardiologie", "Profession": "Kardiologe", "Office Address": "Haus B, 3. OG",
     "Email Address": "hp.mueller@klinikum-nord.example", "Email Address2": "hpm@example.de",
     "Email Address3": "dr.mueller@example.org", "IMAddress": "hpmueller@im.example",
     "WebPage Address": "https://klinikum-nord.example/kardiologie",
     "Business Address": "Klinikum Nord\nHaus B\nAm Park 1\n20249 Hamburg",
     "Business Street": "Am Park 1", "Business City": "Hamburg", "Business State": "HH",
     "Business Postal Code": "20249", "Business Country": "Deutschland",
     "Home Address": "Elbchaussee 100\n22763 Hamburg", "Home Street": "Elbchaussee 100", "Home City": "Hamburg",
     "Home State": "HH", "Home Postal Code": "22763", "Home Country": "Deutschland",
     "Other Address": "Ferienhaus\nStrandweg 3\n25980 Sylt", "Other Street": "Strandweg 3", "Other City": "Sylt",
     "Other State": "SH", "Other Postal Code": "25980", "Other Country": "Deutschland",
     "Business Number": "+49 40 1111111", "Business Number 2": "+49 40 1111112", "Business Fax": "+49 40 1111119",
     "Home Number": "+49 40 2222222", "Home Number 2": "+49 40 2222223", "Home Fax": "+49 40 2222229",
     "Other Number": "+49 40 3333333", "Other Fax": "+49 40 3333339", "Mobile Number": "+49 171 4444444",
     "Primary Number": "+49 40 5555555", "Company Number": "+49 40 6666666", "Assistant Number": "+49 40 7777777",
     "Radio Number": "+49 40 8888888", "Telex Number": "41 23456 kln d", "TTY/TDD Number": "+49 40 9999999",
     "pager Number": "+49 160 1234567", "ISDN Number": "+49 40 1212121", "Car Number": "+49 172 3434343",
     "CallBack Number": "+49 40 5656565", "Assistant's Name": "Petra Schulz", "Manager's Name": "Prof. Weber",
     "Nick Name": "HP", "Spouse/Partner Name": "Renée Müller", "Birthday": D(1961, 2, 28),
     "Anniversary": D(1990, 6, 1), "Notes": "Sprechstunde dienstags.\nParkplatz hinter Haus B."},
    {"FirstName": "Zoë", "Last Name": "O'Brien", "Email Address": "zoe@obrien.example",
     "Home Number": "+353 1 234 5678", "Other Street": "", "Other City": "", "Birthday": "7/4/1990",
     "Notes": "Met at the Dublin meetup, 2019"},
    {"Full Name": "山田 太郎", "Company": "山田商事株式会社", "Job Title": "部長", "Mobile Number": "+81 90-1234-5678",
     "Business City": "東京", "Business Country": "日本", "Email Address": "yamada@example.jp"},
    {"Company": "Café Olé", "Business Number": "+33 1 42 68 53 00", "WebPage Address": "www.cafe-ole.example",
     "Business Street": "12 rue de Rivoli", "Business City": "Paris", "Business Postal Code": "75004",
     "Business Country": "France", "Notes": "Open Mon–Sat"},
    {"FirstName": "José", "Last Name": "García López", "Job Title": "Ingeniero", "Company": "Construcciones Iberia",
     "Business Number": "+34 91 123 45 67", "Mobile Number": "+34 600 123 456",
     "Email Address": "jose.garcia@iberia.example", "Anniversary": "2015-09-12",
     "Spouse/Partner Name": "María"},
    {"FirstName": "Sam", "Email Address": "sam@example.com"},
    {"Last Name": "Nguyen", "FirstName": "Linh", "Home Street": "", "Home City": "", "Home Country": "",
     "Business Street": "500 Market St, Suite 200", "Business City": "San Francisco", "Business State": "CA",
     "Business Postal Code": "94105", "Business Country": "USA", "Business Number": "+1 415 555 0199",
     "Manager's Name": "Chris Park", "Assistant's Name": "Dana Lee"},
    {"Company": "Acme; Widgets Division", "Department": "Support", "Email Address": "support@acme.example",
     "Business Number": "+1 800 555 0100"},
]


# The N of each Full Name above that stands without name parts: a Japanese
# name is family name first.
SPLIT_FULL_NAMES = {"山田 太郎": ["山田", "太郎", "", "", ""]}


def write_workbook(path):
    workbook = xlsxwriter.Workbook(path)
    sheet = workbook.add_worksheet("Contacts")
    date_format = workbook.add_format({"num_format": "m/d/yyyy"})
    for column, field in enumerate(FIELDS):
        sheet.write_string(0, column, field)
    for row, values in enumerate(ROWS, start=1):
        for field, value in values.items():
            column = FIELDS.index(field)
            if isinstance(value, datetime.date):
                sheet.write_datetime(row, column, datetime.datetime(value.year, value.month, value.day), date_format)
            elif value:
                sheet.write_string(row, column, value)
    workbook.close()
    return len(ROWS)
