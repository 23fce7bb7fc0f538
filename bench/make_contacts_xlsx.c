/* Writes a contact export like the ones users bring: a header row and N rows
 * of 10 columns (or fewer), shared strings and numbers, as a spreadsheet
 * application saves it. Usage: make_contacts_xlsx OUTPUT.xlsx [ROWS [COLUMNS]] */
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

/* The column limit that both put functions check, so main can offer all ten columns on each row
   and a narrower sheet simply loses the rightmost ones. */
static int g_columns = 10;

static void put_string(lxw_worksheet *sheet, long row, int col, const char *text)
{
    if (col < g_columns)
        worksheet_write_string(sheet, (lxw_row_t)row, (lxw_col_t)col, text, NULL);
}

static void put_number(lxw_worksheet *sheet, long row, int col, double number)
{
    if (col < g_columns)
        worksheet_write_number(sheet, (lxw_row_t)row, (lxw_col_t)col, number, NULL);
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s OUTPUT.xlsx [ROWS [COLUMNS]]\n", argv[0]);
        return 2;
    }
    const long rows = argc > 2 ? atol(argv[2]) : 200000;
    if (argc > 3)
        g_columns = atoi(argv[3]);
    lxw_workbook *workbook = workbook_new(argv[1]);
    if (!workbook) {
        fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Contacts");
    const char *header[] = {"First Name",  "Last Name", "Company",    "E-mail Address",   "Mobile Phone",
                            "Home Street", "Home City", "Home State", "Home Postal Code", "Notes"};
    for (int c = 0; c < 10; ++c)
        put_string(sheet, 0, c, header[c]);

    /* One buffer serves four columns, since libxlsxwriter keeps its own copy of each string it is
       given. */
    char buffer[128];
    for (long r = 1; r <= rows; ++r) {
        const char *first = kFirst[r % COUNT(kFirst)];
        /* Dividing by 7 moves the last names on more slowly than the first names, so the pairs
           repeat after 140 rows instead of 20. Row 7 takes indexes 7 and 1, Linda Johnson; row 8
           is David Johnson. */
        const char *last = kLast[(r / 7) % COUNT(kLast)];
        put_string(sheet, r, 0, first);
        put_string(sheet, r, 1, last);
        snprintf(buffer, sizeof buffer, "Company %ld", r % 1000);
        put_string(sheet, r, 2, buffer);
        /* The row number makes each address distinct, so this column adds a new shared string per
           row, while the company column has at most 1000 different ones. */
        snprintf(buffer, sizeof buffer, "%s.%s%ld@example.com", first, last, r);
        put_string(sheet, r, 3, buffer);
        /* Phone and postal code are stored as number cells, so a reader has to turn them back into
           digits; row 1 holds 4155550001. */
        put_number(sheet, r, 4, 4155550000.0 + (double)r);
        snprintf(buffer, sizeof buffer, "%ld Main Street", r);
        put_string(sheet, r, 5, buffer);
        put_string(sheet, r, 6, kCity[r % COUNT(kCity)]);
        put_string(sheet, r, 7, kState[(r / 3) % COUNT(kState)]);
        /* The remainder keeps this at five digits, from 10000 to 99998. */
        put_number(sheet, r, 8, (double)(10000 + r % 89999));
        if (r % 4 == 0) {
            snprintf(buffer, sizeof buffer, "Met at conference %ld", r % 50);
            put_string(sheet, r, 9, buffer);
        }
    }
    /* libxlsxwriter assembles the file here, so a path that cannot be written shows up as this
       error and not at workbook_new. */
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        fprintf(stderr, "cannot write %s: %s\n", argv[1], lxw_strerror(error));
        return 1;
    }
    return 0;
}
