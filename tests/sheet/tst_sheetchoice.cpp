// Every reader lists the workbook's sheets and reads any of them by name or
// number; the scan of the real-looking lists counts what it leaves out.
#include "sheet/scanrun.h"
#include "sheet/sheetscan.h"
#include "sheet/workbook.h"

#include <QTest>

namespace {
// The slash at the end matters: Open() and the scan test put a file name straight after it.
const QString kFolder = QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/sheets/");

// Marks a hidden sheet in its text, so that one comparison of string lists checks the names, their
// order and the hidden flags together.
QStringList Described(const SheetList &sheets)
{
    QStringList texts;
    for (const SheetEntry &sheet : sheets)
        texts.append(sheet.hidden ? sheet.name + QStringLiteral(" (hidden)") : sheet.name);
    return texts;
}

// Rows and columns are numbered from 1. The result has as many texts as columns were asked for, so
// an empty cell keeps its place as an empty text.
QStringList Row(const Workbook &workbook, std::uint32_t row, std::uint32_t columns)
{
    QStringList texts;
    for (std::uint32_t column = 1; column <= columns; ++column)
        texts.append(workbook.CellText(row, column));
    return texts;
}

// A null sheet asks for none in particular, and the tests then expect the first one. The result
// goes back unchecked, so that the refusal test can look at its error.
Expected<std::unique_ptr<Workbook>, SheetError> Open(const QString &file, const QString &sheet)
{
    WorkbookOpenOptions options;
    options.sheet = sheet;
    return Workbook::Open(kFolder + file, options);
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without that ending runs once for each row of it.
class tst_SheetChoice : public QObject {
    Q_OBJECT

private slots:
    void shouldListTheSheetsAndReadTheOneAskedFor_data();
    void shouldListTheSheetsAndReadTheOneAskedFor();
    void shouldRefuseASheetItDoesNotHave_data();
    void shouldRefuseASheetItDoesNotHave();
    void shouldPreferTheNameToTheNumber();
    void shouldCountTheRowsAndColumnsNotRead_data();
    void shouldCountTheRowsAndColumnsNotRead();
};

void tst_SheetChoice::shouldListTheSheetsAndReadTheOneAskedFor_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("firstRow");

    // The hidden sheet keeps its place in the list, so it takes index 2 and can be asked for like
    // the others.
    const QStringList club{"Cover", "Members", "Old Members (hidden)"};
    const QStringList cover{"Riverside Walking Club", "", ""};
    const QStringList names{"Name", "Mobile Phone", "E-mail Address"};
    for (const char *format : {"xlsx", "ods", "xls"}) {
        const QString file = QStringLiteral("club_members.%1").arg(QLatin1String(format));
        // The number asked for counts from 1 but the index expected counts from 0: "2" below must
        // give index 1.
        QTest::addRow("%s, first by default", format) << file << QString() << club << 0 << cover;
        QTest::addRow("%s, by name", format) << file << QStringLiteral("Members") << club << 1 << names;
        QTest::addRow("%s, by number", format) << file << QStringLiteral("2") << club << 1 << names;
        // The name asked for is the plain one; " (hidden)" is added by Described() and is no part
        // of it.
        QTest::addRow("%s, hidden by name", format) << file << QStringLiteral("Old Members") << club << 2 << names;
        QTest::addRow("%s, first by number", format) << file << QStringLiteral("1") << club << 0 << cover;
    }
    // A text file is one sheet named as the file.
    QTest::newRow("csv, by name") << QStringLiteral("friends_gap.csv") << QStringLiteral("friends_gap")
                                  << QStringList{"friends_gap"} << 0 << names;
    QTest::newRow("csv, by number") << QStringLiteral("friends_gap.csv") << QStringLiteral("1")
                                    << QStringList{"friends_gap"} << 0 << names;
}

void tst_SheetChoice::shouldListTheSheetsAndReadTheOneAskedFor()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(QStringList, sheets);
    QFETCH(int, index);
    QFETCH(QStringList, firstRow);

    const auto opened = Open(file, sheet);
    // Error() is asked for only when the open failed, since an opened workbook has no error to
    // give.
    QVERIFY2(opened, qPrintable(opened ? QString() : opened.Error().message));
    // Only a reference: the workbook belongs to opened, which must live until the last check.
    const Workbook &workbook = *opened.Value();
    QCOMPARE(Described(workbook.sheets()), sheets);
    QCOMPARE(workbook.sheetIndex(), qsizetype(index));
    // The workbook's own name for the open sheet must agree with the entry its index points at.
    QCOMPARE(workbook.SheetName(), workbook.sheets().at(index).name);
    QCOMPARE(Row(workbook, 1, 3), firstRow);
}

void tst_SheetChoice::shouldRefuseASheetItDoesNotHave_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("listed");
    for (const char *format : {"xlsx", "ods", "xls"}) {
        const QString file = QStringLiteral("club_members.%1").arg(QLatin1String(format));
        // The text the error message must hold: each sheet's number from 1, its name in quotes,
        // and the hidden mark outside the quotes.
        const QString listed = QStringLiteral("1 \"Cover\", 2 \"Members\", 3 \"Old Members\" (hidden)");
        QTest::addRow("%s, unknown name", format) << file << QStringLiteral("Staff") << listed;
        QTest::addRow("%s, number past the last", format) << file << QStringLiteral("4") << listed;
        // Numbers start at 1, so 0 is refused just as 4 is in a workbook of three sheets.
        QTest::addRow("%s, number 0", format) << file << QStringLiteral("0") << listed;
        // Names are matched with their case: "members" is not "Members".
        QTest::addRow("%s, name in another case", format) << file << QStringLiteral("members") << listed;
    }
    QTest::newRow("csv, another number") << QStringLiteral("friends_gap.csv") << QStringLiteral("2")
                                         << QStringLiteral("1 \"friends_gap\"");
}

void tst_SheetChoice::shouldRefuseASheetItDoesNotHave()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(QString, listed);
    const auto opened = Open(file, sheet);
    // This check leaves the test when it fails, so Error() below is read only from a refused open.
    QVERIFY(!opened);
    QCOMPARE(opened.Error().code, SheetError::Code::NoSuchSheet);
    // Looks only for the list of sheets, so the words around it in the message may change.
    QVERIFY2(opened.Error().message.contains(listed), qPrintable(opened.Error().message));
}

// Calls ChooseSheet() on a list made by hand, without a file. "1" is the name of the second sheet
// and also the number of the first; the name wins, giving index 1. "3" names no sheet, so it is
// read as a number and gives index 2, a hidden sheet.
void tst_SheetChoice::shouldPreferTheNameToTheNumber()
{
    const SheetList sheets{{QStringLiteral("2024"), false}, {QStringLiteral("1"), false}, {QStringLiteral("x"), true}};
    QCOMPARE(ChooseSheet(sheets, QStringLiteral("1")).Value(), qsizetype(1));
    QCOMPARE(ChooseSheet(sheets, QStringLiteral("3")).Value(), qsizetype(2));
    QCOMPARE(ChooseSheet(sheets, QString()).Value(), qsizetype(0));
    // The text is not trimmed: with a space before it, " 2" is neither a name nor a number.
    QVERIFY(!ChooseSheet(sheets, QStringLiteral(" 2")));
}

void tst_SheetChoice::shouldCountTheRowsAndColumnsNotRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("allRows");
    QTest::addColumn<bool>("allColumns");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("records");
    QTest::addColumn<QList<int>>("rowsNotRead");    // count, first, last, gap
    QTest::addColumn<QList<int>>("columnsNotRead"); // count, first, last

    for (const char *format : {"xlsx", "ods", "xls", "csv"}) {
        const QString gap = QStringLiteral("friends_gap.%1").arg(QLatin1String(format));
        const QString header = QStringLiteral("empty_header.%1").arg(QLatin1String(format));
        // Row 1 has the names and rows 2 to 11 the 10 records. Rows 12 to 17 are the gap of 6, and
        // the 12 rows from 18 to 29 are left out. With every row read, rows 2 to 29 make 28
        // records, the blank ones included.
        QTest::addRow("%s, gap", format) << gap << false << false << 3 << 10 << QList<int>{12, 18, 29, 6}
                                         << QList<int>{0, 0, 0};
        QTest::addRow("%s, gap, every row", format)
            << gap << true << false << 3 << 28 << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0};
        // Column 3 has no name, so the columns read end at 2. Columns 4 and 5 are counted as left
        // out; column 3 is not.
        QTest::addRow("%s, empty header", format)
            << header << false << false << 2 << 3 << QList<int>{0, 0, 0, 0} << QList<int>{2, 4, 5};
        QTest::addRow("%s, empty header, every column", format)
            << header << false << true << 5 << 3 << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0};
    }
}

void tst_SheetChoice::shouldCountTheRowsAndColumnsNotRead()
{
    QFETCH(QString, file);
    QFETCH(bool, allRows);
    QFETCH(bool, allColumns);
    QFETCH(int, columns);
    QFETCH(int, records);
    QFETCH(QList<int>, rowsNotRead);
    QFETCH(QList<int>, columnsNotRead);

    ScanParams params{kFolder + file, {}, {}};
    params.layout.allRows = allRows;
    params.layout.allColumns = allColumns;
    NoScanPreview preview;
    const auto scanned = RunScan(params, preview);
    // Value() below may be used only after this check has passed.
    QVERIFY(scanned);
    const SheetScanResult &scan = scanned.Value().scan;
    QCOMPARE(scan.columns.size(), qsizetype(columns));
    QCOMPARE(scan.recordCount, records);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QList<int>{scan.rowsNotRead.count, int(scan.rowsNotRead.first), int(scan.rowsNotRead.last),
                         int(scan.gapRows)}),
             rowsNotRead);
    QCOMPARE((QList<int>{scan.columnsNotRead.count, int(scan.columnsNotRead.first), int(scan.columnsNotRead.last)}),
             columnsNotRead);
    // The column without a name is called by its number. Index 2 exists here, as the column count
    // was compared above and the rows with allColumns set expect 5.
    if (allColumns)
        QCOMPARE(scan.columns.at(2), QStringLiteral("col 3"));
}

// The tests need no application object or event loop. The include below brings in the moc output
// for a class declared in a .cpp file.
QTEST_APPLESS_MAIN(tst_SheetChoice)
#include "tst_sheetchoice.moc"
