/* Writes a contact export like the ones users bring: a header row and N rows
 * of 10 columns, shared strings and numbers, as a spreadsheet application
 * saves it. Usage: make_contacts_xlsx OUTPUT.xlsx [ROWS] */
#include <stdio.h>
#include <stdlib.h>
#include <xlsxwriter.h>

static const char *kFirst[] = {"James",  "Mary",    "Robert",    "Patricia", "John",    "Jennifer", "Michael",
                               "Linda",  "David",   "Elizabeth", "William",  "Barbara", "Richard",  "Susan",
                               "Joseph", "Jessica", "Thomas",    "Sarah",    "Renée",   "José"};
static const char *kLast[] = {"Smith",    "Johnson",   "Williams", "Brown",     "Jones",    "Garcia",   "Miller",
                              "Davis",    "Rodriguez", "Martinez", "Hernandez", "Lopez",    "Gonzalez", "Wilson",
                              "Anderson", "Müller",    "O'Brien",  "Nguyen",    "Kowalski", "Zhang"};
static const char *kCity[] = {"Springfield", "Riverside", "Franklin", "Greenville", "Bristol",
                              "Clinton",     "Fairview",  "Salem",    "Madison",    "Georgetown"};
static const char *kState[] = {"CA", "TX", "NY", "FL", "IL", "PA", "OH", "GA", "NC", "MI"};

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s OUTPUT.xlsx [ROWS]\n", argv[0]);
        return 2;
    }
    const long rows = argc > 2 ? atol(argv[2]) : 200000;
    lxw_workbook *workbook = workbook_new(argv[1]);
    if (!workbook) {
        fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Contacts");
    const char *header[] = {"First Name",  "Last Name", "Company",    "E-mail Address",   "Mobile Phone",
                            "Home Street", "Home City", "Home State", "Home Postal Code", "Notes"};
    for (int c = 0; c < 10; ++c)
        worksheet_write_string(sheet, 0, (lxw_col_t)c, header[c], NULL);

    char buffer[128];
    for (long r = 1; r <= rows; ++r) {
        const char *first = kFirst[r % COUNT(kFirst)];
        const char *last = kLast[(r / 7) % COUNT(kLast)];
        worksheet_write_string(sheet, (lxw_row_t)r, 0, first, NULL);
        worksheet_write_string(sheet, (lxw_row_t)r, 1, last, NULL);
        snprintf(buffer, sizeof buffer, "Company %ld", r % 1000);
        worksheet_write_string(sheet, (lxw_row_t)r, 2, buffer, NULL);
        snprintf(buffer, sizeof buffer, "%s.%s%ld@example.com", first, last, r);
        worksheet_write_string(sheet, (lxw_row_t)r, 3, buffer, NULL);
        worksheet_write_number(sheet, (lxw_row_t)r, 4, 4155550000.0 + (double)r, NULL);
        snprintf(buffer, sizeof buffer, "%ld Main Street", r);
        worksheet_write_string(sheet, (lxw_row_t)r, 5, buffer, NULL);
        worksheet_write_string(sheet, (lxw_row_t)r, 6, kCity[r % COUNT(kCity)], NULL);
        worksheet_write_string(sheet, (lxw_row_t)r, 7, kState[(r / 3) % COUNT(kState)], NULL);
        worksheet_write_number(sheet, (lxw_row_t)r, 8, (double)(10000 + r % 89999), NULL);
        if (r % 4 == 0) {
            snprintf(buffer, sizeof buffer, "Met at conference %ld", r % 50);
            worksheet_write_string(sheet, (lxw_row_t)r, 9, buffer, NULL);
        }
    }
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        fprintf(stderr, "cannot write %s: %s\n", argv[1], lxw_strerror(error));
        return 1;
    }
    return 0;
}
