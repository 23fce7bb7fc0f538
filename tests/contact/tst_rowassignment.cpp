/*
 * Checks where the cells of a sheet row end up in a contact: in a fixed field, or in the list of
 * labelled values when no field fits. Most tests build a small CSV sheet in memory, pair its
 * columns with fields and run AssignRow on the record, after WithHeaderLabels has supplied labels
 * from the header. The cell splitters are tested alone with a table. The last tests add the groups
 * of the run through JoinGroups and turn unpaired columns into labelled texts through
 * WithUnmappedAsNotes.
 */
#include <QTest>

#include "contact/cellvalues.h"
#include "contact/contactrecord.h"
#include "contact/fieldcatalogue.h"
#include "contact/rowassignment.h"
#include "sheet/workbook.h"

#include <memory>

Q_DECLARE_METATYPE(FieldMappingList)

namespace {
using Values = QList<LabelledValue>;

// A one-record sheet: the header row, then the record, tab-separated.
struct Sheet {
    // The header texts are kept beside the workbook because the label functions take column names
    // and not a sheet.
    QStringList columns;
    std::unique_ptr<Workbook> workbook;
};

// Cells are joined with commas and written as they stand, so one that holds a comma has to bring
// its own quotes, as "\"Choir, friends\"" does.
Sheet SheetOf(const QStringList &header, const QStringList &record)
{
    const QByteArray csv =
        (header.join(u',') + QStringLiteral("\r\n") + record.join(u',') + QStringLiteral("\r\n")).toUtf8();
    auto opened = Workbook::OpenBytes(csv.constData(), std::size_t(csv.size()), QStringLiteral("sheet.csv"));
    // QVERIFY cannot be used here: it returns without a value, and this function must return a
    // sheet. So a failed open ends the whole run.
    if (!opened)
        qFatal("the sheet does not open");
    return {header, std::move(opened).Value()};
}

// Columns count from 0, and a label column of -1 means there is none. The label stays empty, to be
// filled from the header or by the test.
FieldMapping Pair(int column, Field field, int labelColumn = -1)
{
    return {column, CatalogueIndexOf(field), {}, labelColumn};
}

ContactRecord Assigned(const Sheet &sheet, const FieldMappingList &pairs)
{
    ContactRecord contact;
    // Sheet rows count from 1 and the header is row 1, so the record is row 2. Labels have to be
    // in the pairs before the row is assigned, since AssignRow copies them to the values.
    AssignRow(*sheet.workbook, 2, WithHeaderLabels(pairs, sheet.columns), contact);
    return contact;
}
} // namespace

class TestRowAssignment : public QObject {
    Q_OBJECT

private slots:
    void shouldSplitCellsOfSeveralValues_data();
    void shouldSplitCellsOfSeveralValues();
    void shouldSpreadAddressesOverTheSlotsAndLabelTheRest();
    void shouldKeepEachCustomColumnUnderItsHeader();
    void shouldFileEachValueWhereItsLabelSays();
    void shouldMoveAnAddressWhereItsKindSays();
    void shouldGatherGroupsFromColumnsAndTheRun();
    void shouldKeepUnpairedColumnsAsNoteLines();
};

void TestRowAssignment::shouldSplitCellsOfSeveralValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("google's separator") << "email"
                                        << "a@x.org ::: b@y.org" << QStringList{"a@x.org", "b@y.org"};
    QTest::newRow("semicolons and commas")
        << "email"
        << "a@x.org; b@y.org,c@z.org" << QStringList{"a@x.org", "b@y.org", "c@z.org"};
    QTest::newRow("line breaks") << "email"
                                 << "a@x.org\r\n\nb@y.org" << QStringList{"a@x.org", "b@y.org"};
    // A lone address keeps its outer spaces; trimming happens when a cell is taken apart.
    QTest::newRow("one address stays as written") << "email"
                                                  << " a@x.org " << QStringList{" a@x.org "};
    // Only addresses are taken apart: a text with a separator stays whole.
    QTest::newRow("not addresses") << "email"
                                   << "Smith; Jones & Partners" << QStringList{"Smith; Jones & Partners"};
    // The whole cell stays together if a single piece is no address, so "see notes" is not lost or
    // filed as an address.
    QTest::newRow("one piece no address") << "email"
                                          << "a@x.org; see notes" << QStringList{"a@x.org; see notes"};
    QTest::newRow("web text with a line break") << "web"
                                                << "two\nlines" << QStringList{"two\nlines"};
    // Separators with nothing between them give no value at all, not one empty value.
    QTest::newRow("empty") << "email"
                           << " ::: " << QStringList{};
    // A web address may hold "," and ";".
    QTest::newRow("web keeps commas") << "web"
                                      << "https://x.org/a,b;c ::: https://y.org"
                                      << QStringList{"https://x.org/a,b;c", "https://y.org"};
    // Google marks its own labels with "* ". Two of them, myContacts and starred, are dropped
    // here, while the next row keeps "* Family" without its mark.
    QTest::newRow("google labels") << "groups"
                                   << "* myContacts ::: Friends ::: * starred ::: Choir"
                                   << QStringList{"Friends", "Choir"};
    QTest::newRow("other system labels keep their name") << "groups"
                                                         << "* Family" << QStringList{"Family"};
    QTest::newRow("outlook's list") << "groups"
                                    << "Team;Choir, Friends" << QStringList{"Team", "Choir", "Friends"};
    // Names are compared without regard to case and the first spelling wins.
    QTest::newRow("one name once") << "groups"
                                   << "Choir\nchoir ::: CHOIR" << QStringList{"Choir"};
}

void TestRowAssignment::shouldSplitCellsOfSeveralValues()
{
    QFETCH(QString, kind);
    QFETCH(QString, cell);
    QFETCH(QStringList, values);
    // A kind other than email or web goes to SplitCategories, so new rows have to spell these two
    // exactly.
    if (kind == QLatin1String("email"))
        QCOMPARE(SplitEmailCell(cell), values);
    else if (kind == QLatin1String("web"))
        QCOMPARE(SplitWebCell(cell), values);
    else
        QCOMPARE(SplitCategories(cell), values);
}

void TestRowAssignment::shouldSpreadAddressesOverTheSlotsAndLabelTheRest()
{
    const Sheet sheet = SheetOf({"Mail", "Other Mail", "Web"}, {"\"a@x.org ::: b@x.org\"", "\"c@x.org;d@x.org\"",
                                                                "\"https://a.org ::: https://b.org\""});
    const ContactRecord contact =
        Assigned(sheet, {Pair(0, Field::Email1), Pair(1, Field::Email3), Pair(2, Field::WebPage)});
    QCOMPARE(contact.value(Field::Email1), QStringLiteral("a@x.org"));
    QCOMPARE(contact.value(Field::Email2), QStringLiteral("b@x.org"));
    QCOMPARE(contact.value(Field::Email3), QStringLiteral("c@x.org"));
    QCOMPARE(contact.value(Field::WebPage), QStringLiteral("https://a.org"));
    // A field has a single place for a web page, so the second one is labelled too. The labels are
    // empty: overflow from a fixed field does not take the column's header.
    QCOMPARE(contact.labelled(),
             (Values{{Field::CustomEmail, {}, "d@x.org"}, {Field::CustomWebPage, {}, "https://b.org"}}));
}

void TestRowAssignment::shouldKeepEachCustomColumnUnderItsHeader()
{
    const Sheet sheet = SheetOf({"WhatsApp", "Mobile 2", "Private E-mail", "Hobby", "Customer No."},
                                {"+49 170 1", "\"+49 170 2 ::: +49 170 3\"", "p@x.org", "Chess", ""});
    FieldMappingList pairs{Pair(0, Field::CustomPhone), Pair(1, Field::CustomPhone), Pair(2, Field::CustomEmail),
                           Pair(3, Field::CustomText), Pair(4, Field::CustomText)};
    // A label set beforehand has to survive WithHeaderLabels; otherwise the result would read
    // "Private E-mail".
    pairs[2].label = QStringLiteral("Private");
    const ContactRecord contact = Assigned(sheet, pairs);
    // Both numbers of the second cell carry that column's header, and the empty "Customer No."
    // cell adds no entry.
    QCOMPARE(contact.labelled(), (Values{{Field::CustomPhone, "WhatsApp", "+49 170 1"},
                                         {Field::CustomPhone, "Mobile 2", "+49 170 2"},
                                         {Field::CustomPhone, "Mobile 2", "+49 170 3"},
                                         {Field::CustomEmail, "Private", "p@x.org"},
                                         {Field::CustomText, "Hobby", "Chess"}}));
}

void TestRowAssignment::shouldFileEachValueWhereItsLabelSays()
{
    const Sheet sheet =
        SheetOf({"Phone 1 - Label", "Phone 1 - Value", "Phone 2 - Label", "Phone 2 - Value", "Phone 3 - Label",
                 "Phone 3 - Value", "Phone 4 - Label", "Phone 4 - Value", "Relation 1 - Label", "Relation 1 - Value",
                 "E-mail 1 - Label", "E-mail 1 - Value", "E-mail 2 - Label", "E-mail 2 - Value"},
                {"* Mobile", "1", "Work", "2", "work", "3", "WhatsApp", "4", "Spouse", "Kim", "Home", "k@x.org",
                 "Other", "o@x.org"});
    // Each pair names the value's column first and then the column just before it, which holds the
    // label.
    const ContactRecord contact =
        Assigned(sheet, {Pair(1, Field::CustomPhone, 0), Pair(3, Field::CustomPhone, 2), Pair(5, Field::CustomPhone, 4),
                         Pair(7, Field::CustomPhone, 6), Pair(9, Field::CustomRelation, 8),
                         Pair(11, Field::CustomEmail, 10), Pair(13, Field::CustomEmail, 12)});
    QCOMPARE(contact.value(Field::MobilePhone), QStringLiteral("1"));
    QCOMPARE(contact.value(Field::BusinessPhone), QStringLiteral("2"));
    // "work" matches "Work" despite its case, and as the first business number is taken by then,
    // this one goes to the second field.
    QCOMPARE(contact.value(Field::BusinessPhone2), QStringLiteral("3"));
    QCOMPARE(contact.value(Field::Spouse), QStringLiteral("Kim"));
    // An untyped address takes a slot; a home or work one keeps its kind.
    QCOMPARE(contact.value(Field::Email1), QStringLiteral("o@x.org"));
    // "WhatsApp" names no field of the catalogue, so the number stays a custom one under that
    // label.
    QCOMPARE(contact.labelled(),
             (Values{{Field::CustomPhone, "WhatsApp", "4"}, {Field::CustomEmail, "Home", "k@x.org"}}));
}

void TestRowAssignment::shouldMoveAnAddressWhereItsKindSays()
{
    const Sheet sheet = SheetOf({"Address 1 - Type", "Address 1 - Street", "Address 1 - City", "Address 2 - Type",
                                 "Address 2 - Street", "Note"},
                                {"* Work", "1 Main St", "Springfield", "Holiday", "2 Beach Rd", "n"});
    // Street and city both point at type column 0, so they move together to the business address.
    // The Notes pair points there as well, to show that it stays put.
    const ContactRecord contact = Assigned(sheet, {Pair(1, Field::OtherStreet, 0), Pair(2, Field::OtherCity, 0),
                                                   Pair(4, Field::OtherStreet, 3), Pair(5, Field::Notes, 0)});
    QCOMPARE(contact.value(Field::BusinessStreet), QStringLiteral("1 Main St"));
    QCOMPARE(contact.value(Field::BusinessCity), QStringLiteral("Springfield"));
    // A kind of no address of the catalogue leaves it the untyped one.
    QCOMPARE(contact.value(Field::OtherStreet), QStringLiteral("2 Beach Rd"));
    // A field that takes no kind ignores the column.
    QCOMPARE(contact.value(Field::Notes), QStringLiteral("n"));
}

void TestRowAssignment::shouldGatherGroupsFromColumnsAndTheRun()
{
    const Sheet sheet = SheetOf({"Labels", "Categories"}, {"\"* myContacts ::: Friends\"", "\"Choir, friends\""});
    // Two columns paired with one field add up here; the second does not overwrite the first.
    ContactRecord contact = Assigned(sheet, {Pair(0, Field::Categories), Pair(1, Field::Categories)});
    JoinGroups(contact, {QStringLiteral("Imported"), QStringLiteral("Choir")});
    // "friends" from the second column and "Choir" from the run repeat earlier names, so three
    // remain, in the order first met. Comparing through SplitCategories keeps the test free of the
    // separator the field is stored with.
    QCOMPARE(SplitCategories(contact.value(Field::Categories)), (QStringList{"Friends", "Choir", "Imported"}));
}

void TestRowAssignment::shouldKeepUnpairedColumnsAsNoteLines()
{
    const Sheet sheet = SheetOf({"First", "Phone 1 - Label", "Phone 1 - Value", "Customer No.", "Empty"},
                                {"Ann", "Mobile", "1", "C-17", ""});
    // The labels for the two added pairs come from the column names given here, so this test calls
    // AssignRow without WithHeaderLabels.
    const FieldMappingList pairs =
        WithUnmappedAsNotes({Pair(0, Field::FirstName), Pair(2, Field::CustomPhone, 1)}, sheet.columns);
    // The label column belongs to its value's pair: only the last two are left.
    QCOMPARE(pairs.size(), 4);
    ContactRecord contact;
    // The returned count is 1 because one of the four pairs points at a cell with no text.
    QCOMPARE(AssignRow(*sheet.workbook, 2, pairs, contact), 1u); // "Empty"
    // The label "Mobile" sends the phone number to a fixed field, so the customer number is alone
    // in the list.
    QCOMPARE(contact.labelled(), (Values{{Field::CustomText, "Customer No.", "C-17"}}));
}

QTEST_GUILESS_MAIN(TestRowAssignment)
#include "tst_rowassignment.moc"
