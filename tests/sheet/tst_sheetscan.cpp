/*
 * Checks how a sheet is scanned into column names and records, on small workbooks built in memory
 * and, for RunScan(), on a CSV file written for the test. MakeWorkbook() turns rows of text into a
 * workbook, ScanSheet() reads it, and a RecordingSink keeps what the scan reports on the way, to
 * be compared with the result it returns. The expected numbers rest on one rule: five blank rows
 * in a row end the records. Those five are handed to the sink but are not counted as records,
 * while a shorter blank run between filled rows is.
 */
#include "sheet/cellstore.h"
#include "sheet/preamble.h"
#include "sheet/scanrun.h"
#include "sheet/sheetscan.h"
#include "sheet/workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// A sheet written as one string per row, cells split by '|': "Name||Mail".
std::unique_ptr<Workbook> MakeWorkbook(const QStringList &rows)
{
    // The store numbers rows and columns from 1, the lists from 0, hence the + 1 on both below.
    CellStore cells;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList texts = rows[r].split(QLatin1Char('|'));
        for (qsizetype c = 0; c < texts.size(); ++c) {
            // An empty text is not stored at all: "Name||Mail" stores columns 1 and 3, and ""
            // makes a row without cells. A test that needs a stored but empty cell has to fill a
            // CellStore itself.
            if (!texts[c].isEmpty())
                cells.AddText(std::uint32_t(r + 1), std::uint32_t(c + 1), texts[c]);
        }
    }
    // Comes after the last AddText() and before the store is moved into the workbook.
    cells.Finish();
    return std::make_unique<Workbook>(std::move(cells), QStringLiteral("Sheet1"));
}

// Keeps everything a scan reports, and notes breaches of the order and form of the calls in flags.
// The flags are checked after the scan, because a failed check inside a callback would leave only
// the callback.
class RecordingSink : public SheetScanSink {
public:
    void OnColumns(const QStringList &names) override
    {
        ++columnCalls;
        columns = names;
        // The names must come before the first row, since a row can be laid out only once the
        // number of columns is known.
        if (!rows.isEmpty())
            rowBeforeColumns = true;
    }
    // The row written out in full, every one of its columns.
    void OnRow(const ScannedRow &cells) override
    {
        // A row arrives as its filled cells only, so the empty ones are put back here. With three
        // columns, a single cell "x" in column 2 becomes "|x|" and a blank row becomes "||".
        QStringList texts(columns.size());
        std::uint32_t previous = 0;
        for (const ScannedCell &cell : cells) {
            // Columns must rise strictly and lie between 1 and the number of names. As previous
            // starts at 0, a column 0 or a repeated column is caught too, and a bad column is
            // never used as an index.
            if (cell.column <= previous || cell.column > std::uint32_t(columns.size()) || cell.text.isEmpty())
                malformedRow = true;
            else
                texts[cell.column - 1] = cell.text;
            previous = cell.column;
        }
        rows.append(texts.join(QLatin1Char('|')));
    }
    void OnRowsRead(std::int32_t rowsRead) override
    {
        counts.append(rowsRead);
        // Compares for equality, so the flag is set once, while the scan is running; with
        // stopAfterRow at 0 the scan is never stopped.
        if (stopAfterRow > 0 && rowsRead == stopAfterRow)
            stop = true;
    }
    void OnStarted() override { events.append(QStringLiteral("started")); }
    void OnOpened(std::shared_ptr<const Workbook> workbook) override
    {
        // Noted together with "started" in one list, so that the order of the two calls can be
        // checked.
        events.append(QStringLiteral("opened"));
        opened = std::move(workbook);
    }

    // Must be 1 after a scan, even when the sheet gives no columns.
    int columnCalls = 0;
    std::int32_t stopAfterRow = 0; // sets stop once that many rows are read
    // Atomic because the scan takes a pointer to such a flag and looks at it while it runs.
    std::atomic<bool> stop{false};
    QStringList events;
    // Shares ownership, so the workbook can still be compared with the one in the result after the
    // scan has ended.
    std::shared_ptr<const Workbook> opened;
    bool rowBeforeColumns = false;
    // A cell out of order, outside the columns, or empty.
    bool malformedRow = false;
    QStringList columns;
    QStringList rows;
    // The running counts in the order they came; the last row read sends none.
    QList<std::int32_t> counts;
};

// Mostly used for the blank rows that close a preview: the row has one '|' fewer than there are
// columns, so "" stands for one column and "|" for two.
QStringList Repeat(const QString &row, int times)
{
    QStringList rows;
    for (int i = 0; i < times; ++i)
        rows.append(row);
    return rows;
}
} // namespace

// Lets a test table hold SheetScanParams as a column. It has to stand outside the unnamed
// namespace and before the first use of the type in a table.
Q_DECLARE_METATYPE(SheetScanParams)

class tst_SheetScan : public QObject {
    Q_OBJECT

private slots:
    void runScanShouldOpenScanAndHandTheWorkbookOn_data();
    void runScanShouldOpenScanAndHandTheWorkbookOn();
    void firstRecordRow_data();
    void firstRecordRow();
    void scan_data();
    void scan();
    void shouldReportRunningCountAfterEveryRowButTheLast();
    void shouldStopStandardColumnsAtTheWidestSheet();
    void cellsWhoseTextIsEmptyShouldBeEmpty();
    void shouldReadNamesFromTheHeaderRowGiven_data();
    void shouldReadNamesFromTheHeaderRowGiven();
    void shouldFindTheHeaderRowAfterAPreamble_data();
    void shouldFindTheHeaderRowAfterAPreamble();
    void shouldCountWhatItLeavesOut_data();
    void shouldCountWhatItLeavesOut();
    void shouldCountNothingLeftOutWhenStopped();
};

void tst_SheetScan::runScanShouldOpenScanAndHandTheWorkbookOn_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("stopAfterRow");
    QTest::addColumn<int>("recordCount");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<int>("suggestedHeaderRow");
    // One row of names and three records, in rows 2 to 4.
    const QByteArray table = "Name,Mail\nAda,a@x\nBob,b@x\nCy,c@x\n";
    QTest::newRow("whole") << table << 0 << 3 << false << 0;
    // Two rows are read before the stop, yet the count of records expected is 0: a stopped scan
    // gives no count.
    QTest::newRow("stopped after row 2") << table << 2 << 0 << true << 0;
    // Row 1 is still read as the names, so rows 2 to 6 make 5 records, the blank row and the real
    // names among them. The better header row, 3, is only suggested and not used by this scan.
    QTest::newRow("below a note") << QByteArray("Notes:\n\n") + table << 0 << 5 << false << 3;
}

void tst_SheetScan::runScanShouldOpenScanAndHandTheWorkbookOn()
{
    QFETCH(QByteArray, text);
    QFETCH(int, stopAfterRow);
    QFETCH(int, recordCount);
    QFETCH(bool, stopped);
    QFETCH(int, suggestedHeaderRow);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    // Closed before the scan, so that the whole text is in the file when RunScan() opens it.
    file.close();

    RecordingSink sink;
    sink.stopAfterRow = stopAfterRow;
    const auto scanned = RunScan(ScanParams{path, {}, SheetScanParams{}}, sink, &sink.stop);
    QVERIFY(scanned);
    QCOMPARE(sink.events, (QStringList{"started", "opened"}));
    // Compares the pointers: the sink and the result must share one workbook, not hold two equal
    // ones.
    QCOMPARE(scanned.Value().workbook, sink.opened);
    QCOMPARE(scanned.Value().stopped, stopped);
    QCOMPARE(scanned.Value().scan.columns, sink.columns);
    QCOMPARE(scanned.Value().scan.recordCount, recordCount);
    // A full scan reads the records and five blank rows, and the last row sends no count: 3
    // records give 3 + 5 - 1 = 7 counts. A stopped scan ends with the count that set the flag.
    QCOMPARE(sink.counts.size(), stopped ? stopAfterRow : recordCount + 4);
    QCOMPARE(scanned.Value().suggestedHeaderRow, std::uint32_t(suggestedHeaderRow));
    // Stays 2 even where row 3 is suggested for the names, as it tells what this scan did.
    QCOMPARE(scanned.Value().firstRecordRow, 2u);

    // With the file gone, a second scan of the same path must fail while opening: "started" is
    // reported, "opened" is not.
    QVERIFY(QFile::remove(path));
    RecordingSink failed;
    const auto missing = RunScan(ScanParams{path, {}, SheetScanParams{}}, failed);
    QVERIFY(!missing);
    QCOMPARE(missing.Error().code, SheetError::Code::MissingFile);
    QCOMPARE(failed.events, QStringList{"started"});
}

// The names flag counts only in Advance Mode. In standard mode row 1 is taken as names whatever
// the flag says, so the records start at row 2.
void tst_SheetScan::firstRecordRow_data()
{
    QTest::addColumn<bool>("advanceMode");
    QTest::addColumn<bool>("firstRowHasNames");
    QTest::addColumn<int>("row");
    QTest::newRow("standard") << false << false << 2;
    QTest::newRow("standard, names flag ignored") << false << true << 2;
    QTest::newRow("advance with names") << true << true << 2;
    QTest::newRow("advance without names") << true << false << 1;
}

void tst_SheetScan::shouldReadNamesFromTheHeaderRowGiven_data()
{
    QTest::addColumn<bool>("advanceMode");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("firstRecordRow");
    QTest::addColumn<int>("recordCount");
    QTest::newRow("standard") << false << QStringList{"First", "Last"} << 5 << 2;
    // Advance Mode with names, three columns: the third is named by its number.
    QTest::newRow("advance with names") << true << QStringList{"First", "Last", "col 3"} << 5 << 2;
}

void tst_SheetScan::shouldReadNamesFromTheHeaderRowGiven()
{
    QFETCH(bool, advanceMode);
    QFETCH(QStringList, columns);
    QFETCH(int, firstRecordRow);
    QFETCH(int, recordCount);
    const auto workbook =
        MakeWorkbook({"Notes:", "A paragraph about the export", "", "First|Last", "Anna|Berg", "Luis|Ortega"});
    // The last two values are the column count, 3, and the header row, 4. The records start one
    // row below the names, at row 5, and rows 5 and 6 make the 2 expected. Standard mode does not
    // use the count and ends its columns after "Last".
    SheetScanParams params{advanceMode, true, 3, 4};
    QCOMPARE(FirstRecordRow(params), std::uint32_t(firstRecordRow));
    const SheetScanResult result = ScanSheet(*workbook, params);
    QCOMPARE(result.columns, columns);
    QCOMPARE(result.recordCount, recordCount);
    // The preamble stays out of the records: the default row reads it as names.
    QCOMPARE(ScanSheet(*workbook, SheetScanParams{}).columns, QStringList{"Notes:"});
}

// A suggested row is numbered from 1 and blank rows are counted: two blank lines above the names
// give 3. Names already on row 1 give 0, because the default reads them there.
void tst_SheetScan::shouldFindTheHeaderRowAfterAPreamble_data()
{
    QTest::addColumn<QStringList>("sheet");
    QTest::addColumn<int>("headerRow"); // 0: none to suggest
    QTest::newRow("note, paragraph and blank line")
        << QStringList{"Notes:", "When exporting your connection data, some addresses are missing.", "",
                       "First Name|Last Name|URL|Email Address", "Anna|Berg||anna@example.org"}
        << 4;
    QTest::newRow("title over the table") << QStringList{"Contacts 2024", "Name|Email", "Anna|anna@example.org"} << 2;
    QTest::newRow("blank lines first") << QStringList{"", "", "Name|Email", "Anna|anna@example.org"} << 3;
    QTest::newRow("names on row 1") << QStringList{"Name|Email", "Anna|anna@example.org"} << 0;
    QTest::newRow("one column") << QStringList{"Email", "anna@example.org", "luis@example.com"} << 0;
    // From here to the repeated name, each sheet has a title followed by a row that must not be
    // taken for names: it holds a mail address, numbers, an empty cell between names, or one name
    // twice in different case.
    QTest::newRow("a record below a title") << QStringList{"Title", "Anna|anna@example.org"} << 0;
    QTest::newRow("numbers below a title") << QStringList{"Report", "2024|2025"} << 0;
    QTest::newRow("a gap in the names") << QStringList{"Title", "Name||Email"} << 0;
    QTest::newRow("the same name twice") << QStringList{"Title", "Name|name"} << 0;
    QTest::newRow("empty sheet") << QStringList{} << 0;
    // The names stand on row 21, below 20 lines of text, which is too far down for a suggestion.
    QStringList longPreamble(20, QStringLiteral("a line"));
    longPreamble.append(QStringLiteral("Name|Email"));
    QTest::newRow("preamble too long to be one") << longPreamble << 0;
}

void tst_SheetScan::shouldFindTheHeaderRowAfterAPreamble()
{
    QFETCH(QStringList, sheet);
    QFETCH(int, headerRow);
    QCOMPARE(HeaderRowAfterPreamble(*MakeWorkbook(sheet)), std::uint32_t(headerRow));
}

// Passes the two flags alone, with no header row; the test of a given header row passes the whole
// SheetScanParams.
void tst_SheetScan::firstRecordRow()
{
    QFETCH(bool, advanceMode);
    QFETCH(bool, firstRowHasNames);
    QFETCH(int, row);
    QCOMPARE(FirstRecordRow(advanceMode, firstRowHasNames), std::uint32_t(row));
}

void tst_SheetScan::scan_data()
{
    QTest::addColumn<QStringList>("sheet");
    QTest::addColumn<bool>("advanceMode");
    QTest::addColumn<bool>("firstRowHasNames");
    QTest::addColumn<int>("columnCount");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("recordCount");
    // The rows the sink must have received, written as MakeWorkbook() takes them, without the
    // names but with the five closing blank rows.
    QTest::addColumn<QStringList>("preview");

    const QStringList tenRecords =
        QStringList{"Name|Mail"} +
        QStringList{"a1|m1", "a2|m2", "a3|m3", "a4|m4", "a5|m5", "a6|m6", "a7|m7", "a8|m8", "a9|m9", "a10|m10"};
    QTest::newRow("standard, ten records")
        << tenRecords << false << false << 0 << QStringList{"Name", "Mail"} << 10 << tenRecords.mid(1) + Repeat("|", 5);

    // Without a first name there are no columns, and then no rows are handed on either, not even
    // the closing blank ones.
    QTest::newRow("standard, empty first header cell")
        << QStringList{"|Mail", "x|y"} << false << false << 0 << QStringList{} << 0 << QStringList{};
    // With columns but no records, the five blank rows are still read and handed on.
    QTest::newRow("standard, header only")
        << QStringList{"Name|Mail"} << false << false << 0 << QStringList{"Name", "Mail"} << 0 << Repeat("|", 5);
    QTest::newRow("standard, columns end at the first empty header")
        << QStringList{"A||C", "1|2|3"} << false << false << 0 << QStringList{"A"} << 1
        << QStringList{"1"} + Repeat("", 5);
    QTest::newRow("empty sheet") << QStringList{} << false << false << 0 << QStringList{} << 0 << QStringList{};

    // Rows 2 to 7 are the records: "a", four blank rows and "b" make 6. One more blank row, as in
    // the next case, ends the records after "a", and "b" is never reached.
    QTest::newRow("four blank rows inside the data are records")
        << QStringList{"N", "a", "", "", "", "", "b"} << false << false << 0 << QStringList{"N"} << 6
        << QStringList{"a", "", "", "", "", "b"} + Repeat("", 5);
    QTest::newRow("five blank rows end the records") << QStringList{"N", "a", "", "", "", "", "", "b"} << false << false
                                                     << 0 << QStringList{"N"} << 1 << QStringList{"a"} + Repeat("", 5);
    // The "x" cells stand in column 2 while only column 1 is read, so these five rows are blank
    // and end the records before "b".
    QTest::newRow("a cell beyond the columns does not make a row non-blank")
        << QStringList{"N", "a", "|x", "|x", "|x", "|x", "|x", "b"} << false << false << 0 << QStringList{"N"} << 1
        << QStringList{"a"} + Repeat("", 5);
    QTest::newRow("a cell of spaces is not empty")
        << QStringList{"N", " "} << false << false << 0 << QStringList{"N"} << 1 << QStringList{" "} + Repeat("", 5);

    // Advance Mode takes its columns from the count, 3 here, so the empty name does not end them
    // and becomes "col 2".
    QTest::newRow("advance with names, gap named by number")
        << QStringList{"Name||Mail", "Ann|x|ann@example.org"} << true << true << 3
        << QStringList{"Name", "col 2", "Mail"} << 1 << QStringList{"Ann|x|ann@example.org"} + Repeat("||", 5);
    QTest::newRow("advance without names reads row 1 as a record")
        << QStringList{"Name|Mail", "Ann|ann@example.org"} << true << false << 2 << QStringList{"col 1", "col 2"} << 2
        << QStringList{"Name|Mail", "Ann|ann@example.org"} + Repeat("|", 5);
    QTest::newRow("advance count beyond the used columns")
        << QStringList{"A", "1"} << true << true << 3 << QStringList{"A", "col 2", "col 3"} << 1
        << QStringList{"1||"} + Repeat("||", 5);
    // The third column is left out of both the names and the rows: "1|2|3" arrives as "1|2".
    QTest::newRow("advance count smaller than the sheet")
        << QStringList{"A|B|C", "1|2|3"} << true << true << 2 << QStringList{"A", "B"} << 1
        << QStringList{"1|2"} + Repeat("|", 5);
    QTest::newRow("advance count 0") << QStringList{"A", "1"} << true << true << 0 << QStringList{} << 0
                                     << QStringList{};

    // The widest count over a narrow sheet: the missing cells are empty.
    QStringList wideColumns{"A", "B"};
    for (int column = 3; column <= int(kMaxScanColumns); ++column)
        wideColumns.append(QStringLiteral("col %1").arg(column));
    // A full row has one '|' fewer than there are columns, and "1|2" already holds one, so two
    // fewer are added. At a width of 5 that would be three: "1|2|||".
    const QString restEmpty(int(kMaxScanColumns) - 2, QLatin1Char('|'));
    QTest::newRow("advance count at the widest sheet")
        << QStringList{"A|B", "1|2", "|3"} << true << true << int(kMaxScanColumns) << wideColumns << 2
        << QStringList{"1|2" + restEmpty, "|3" + restEmpty} + Repeat(QLatin1Char('|') + restEmpty, 5);
}

void tst_SheetScan::scan()
{
    QFETCH(QStringList, sheet);
    QFETCH(bool, advanceMode);
    QFETCH(bool, firstRowHasNames);
    QFETCH(int, columnCount);
    QFETCH(QStringList, columns);
    QFETCH(int, recordCount);
    QFETCH(QStringList, preview);

    const auto workbook = MakeWorkbook(sheet);
    RecordingSink sink;
    const SheetScanResult result =
        ScanSheet(*workbook, SheetScanParams{advanceMode, firstRowHasNames, std::uint32_t(columnCount)}, sink);

    // Checked for each sheet of the table, also those from which no columns are read.
    QCOMPARE(sink.columnCalls, 1);
    QVERIFY(!sink.rowBeforeColumns);
    QCOMPARE(sink.columns, columns);
    QCOMPARE(result.columns, columns);
    QCOMPARE(result.recordCount, recordCount);
    QCOMPARE(sink.rows, preview);
    QVERIFY(!sink.malformedRow);
    // Counts the closing blank rows as well: ten records make 15 rows read.
    QCOMPARE(result.rowsRead, std::int32_t(preview.size()));
}

// Fills the store directly, because MakeWorkbook() skips empty texts and could not make such
// cells.
void tst_SheetScan::cellsWhoseTextIsEmptyShouldBeEmpty()
{
    // Stored cells whose text is empty: a row of them is blank.
    CellStore cells;
    cells.AddText(1, 1, QStringLiteral("N"));
    cells.AddText(1, 2, QStringLiteral("M"));
    cells.AddText(2, 1, QString());
    cells.AddText(2, 2, QStringLiteral("x"));
    // Five rows, each with one stored cell of empty text. They must end the records like rows
    // without cells, which leaves row 2 as the only record.
    for (std::uint32_t row = 3; row <= 7; ++row)
        cells.AddText(row, 1, QString());
    cells.Finish();
    const Workbook workbook(std::move(cells), QStringLiteral("Sheet1"));
    RecordingSink sink;
    const SheetScanResult result = ScanSheet(workbook, SheetScanParams{}, sink);
    QCOMPARE(result.recordCount, 1);
    QCOMPARE(sink.rows, QStringList{"|x"} + Repeat("|", 5));
    // Would fail if the scan passed on the empty cell in row 2 instead of leaving it out.
    QVERIFY(!sink.malformedRow);
}

void tst_SheetScan::shouldReportRunningCountAfterEveryRowButTheLast()
{
    // The blank row between "b" and "c" is a record too, since "c" follows before five blank rows
    // are reached.
    const auto workbook = MakeWorkbook({"N", "a", "b", "", "c"});
    RecordingSink sink;
    const SheetScanResult result = ScanSheet(*workbook, SheetScanParams{}, sink);
    QCOMPARE(result.recordCount, 4);
    // Nine rows read: four records and five blank ones; the ninth ends the scan.
    QCOMPARE(sink.counts, (QList<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

void tst_SheetScan::shouldStopStandardColumnsAtTheWidestSheet()
{
    CellStore cells;
    // Each column the store can hold gets a name, so no empty name ends the columns and only the
    // scan's own limit, kMaxScanColumns, can.
    for (std::uint32_t column = 1; column <= CellStore::kMaxColumns; ++column)
        cells.AddText(1, column, QStringLiteral("h"));
    cells.Finish();
    const Workbook workbook(std::move(cells), QStringLiteral("Sheet1"));
    RecordingSink sink;
    const SheetScanResult result = ScanSheet(workbook, SheetScanParams{}, sink);
    QCOMPARE(result.columns.size(), qsizetype(kMaxScanColumns));
    QCOMPARE(result.recordCount, 0);
}

void tst_SheetScan::shouldCountWhatItLeavesOut_data()
{
    QTest::addColumn<QStringList>("sheet");
    QTest::addColumn<SheetScanParams>("params");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("recordCount");
    // count, first, last; then the gap of rows
    QTest::addColumn<QList<int>>("rowsNotRead");
    // The blank rows between the last record, or the names, and the first row left out; 0 when no
    // row is. In "blank records before the gap", rows 6 to 10 make 5, and the blank row 12 between
    // "c" and "d" is not among the 2 rows left out.
    QTest::addColumn<int>("gapRows");
    QTest::addColumn<QList<int>>("columnsNotRead");

    // Row 1 has the names, rows 2 to 4 are records, rows 5 to 10 are blank and rows 11 and 12 hold
    // text again. Reading every row makes rows 2 to 12 records, 11 in all.
    const QStringList gap = QStringList{"Name|Mail"} + Repeat("f|f@x", 3) + Repeat("", 6) + Repeat("c|c@x", 2);
    SheetScanParams standard;
    SheetScanParams allRows;
    allRows.allRows = true;
    SheetScanParams allColumns;
    allColumns.allColumns = true;
    QTest::newRow("gap of six") << gap << standard << QStringList{"Name", "Mail"} << 3 << QList<int>{2, 11, 12} << 6
                                << QList<int>{0, 0, 0};
    QTest::newRow("gap of six, every row")
        << gap << allRows << QStringList{"Name", "Mail"} << 11 << QList<int>{0, 0, 0} << 0 << QList<int>{0, 0, 0};
    // Blank records before the end count in the gap too.
    QTest::newRow("blank records before the gap")
        << (QStringList{"Name", "a", "", "", "b"} + Repeat("", 5) + QStringList{"c", "", "d"}) << standard
        << QStringList{"Name"} << 4 << QList<int>{2, 11, 13} << 5 << QList<int>{0, 0, 0};
    // Rows 2 to 10 are blank, so the scan ends without a record, and the gap is counted from the
    // names: 9 rows, with the text on row 11.
    QTest::newRow("no record, rows far below")
        << (QStringList{"Name"} + Repeat("", 9) + QStringList{"late"}) << standard << QStringList{"Name"} << 0
        << QList<int>{1, 11, 11} << 9 << QList<int>{0, 0, 0};
    // A row below whose text lies only right of the columns read is the
    // columns' to tell.
    QTest::newRow("text below only in columns not read")
        << (QStringList{"Name||Note", "a"} + Repeat("", 5) + QStringList{"||late"}) << standard << QStringList{"Name"}
        << 1 << QList<int>{0, 0, 0} << 0 << QList<int>{1, 3, 3};
    // Column 3 is empty in every row. The columns end before it, but only 4 and 5, which hold
    // text, count as left out.
    const QStringList emptyHeader{"Name|Phone||Mail|Born", "a|1||a@x|1970", "b|2||b@x|"};
    QTest::newRow("empty header cell") << emptyHeader << standard << QStringList{"Name", "Phone"} << 2
                                       << QList<int>{0, 0, 0} << 0 << QList<int>{2, 4, 5};
    QTest::newRow("empty header cell, every column")
        << emptyHeader << allColumns << QStringList{"Name", "Phone", "col 3", "Mail", "Born"} << 2
        << QList<int>{0, 0, 0} << 0 << QList<int>{0, 0, 0};
    // The empty-headed column counts when it holds data.
    QTest::newRow("data under the empty header cell")
        << QStringList{"Name||Mail", "a|note|a@x"} << standard << QStringList{"Name"} << 1 << QList<int>{0, 0, 0} << 0
        << QList<int>{2, 2, 3};
    // The names reach column 1 only, but the record reaches column 3, so with every column read
    // the width comes from the data below the names.
    QTest::newRow("trailing empty names, every column")
        << QStringList{"Name", "a||x"} << allColumns << QStringList{"Name", "col 2", "col 3"} << 1
        << QList<int>{0, 0, 0} << 0 << QList<int>{0, 0, 0};
    // Rows above the names (a preamble passed over) hold no columns' data.
    SheetScanParams belowTitle;
    // The cell "wide" in column 5 stands above the names on row 2, so it must not make column 5
    // one left out.
    belowTitle.headerRow = 2;
    QTest::newRow("title above the names")
        << QStringList{"Title||||wide", "Name", "a"} << belowTitle << QStringList{"Name"} << 1 << QList<int>{0, 0, 0}
        << 0 << QList<int>{0, 0, 0};
    // Advance Mode without names and with two columns, so row 1 is a record. Columns 3 and 4 are
    // left out and each counts once, though column 4 holds text in both rows.
    SheetScanParams advance{true, false, 2};
    QTest::newRow("advance mode past the count")
        << QStringList{"a|b|c|d", "e|f||h"} << advance << QStringList{"col 1", "col 2"} << 2 << QList<int>{0, 0, 0} << 0
        << QList<int>{2, 3, 4};
    SheetScanParams advanceAll{true, false, 2};
    // Reading every column goes past the count of 2 given above, to the last column holding text.
    advanceAll.allColumns = true;
    QTest::newRow("advance mode, every column")
        << QStringList{"a|b|c|d", "e|f||h"} << advanceAll << QStringList{"col 1", "col 2", "col 3", "col 4"} << 2
        << QList<int>{0, 0, 0} << 0 << QList<int>{0, 0, 0};
    QTest::newRow("nothing left out") << QStringList{"Name|Mail", "a|a@x"} << standard << QStringList{"Name", "Mail"}
                                      << 1 << QList<int>{0, 0, 0} << 0 << QList<int>{0, 0, 0};
}

void tst_SheetScan::shouldCountWhatItLeavesOut()
{
    QFETCH(QStringList, sheet);
    QFETCH(SheetScanParams, params);
    QFETCH(QStringList, columns);
    QFETCH(int, recordCount);
    QFETCH(QList<int>, rowsNotRead);
    QFETCH(int, gapRows);
    QFETCH(QList<int>, columnsNotRead);

    const auto workbook = MakeWorkbook(sheet);
    RecordingSink sink;
    const SheetScanResult result = ScanSheet(*workbook, params, sink);
    QCOMPARE(result.columns, columns);
    QCOMPARE(result.recordCount, recordCount);
    // Every row is handed on, the closing blank run too.
    QCOMPARE(sink.rows.size(), qsizetype(recordCount + 5));
    // Rows and columns left out are told in the same type, so one helper turns both into the
    // count, first and last of the table.
    const auto lines = [](const LinesNotRead &notRead) {
        return QList<int>{notRead.count, int(notRead.first), int(notRead.last)};
    };
    QCOMPARE(lines(result.rowsNotRead), rowsNotRead);
    QCOMPARE(int(result.gapRows), gapRows);
    QCOMPARE(lines(result.columnsNotRead), columnsNotRead);
}

void tst_SheetScan::shouldCountNothingLeftOutWhenStopped()
{
    // Run to its end, this scan would leave out row 8, below five blank rows, and column 3, beyond
    // the empty name. So the zeros below come from the stop and not from the sheet.
    const auto workbook = MakeWorkbook(QStringList{"Name||Mail", "a||a@x"} + Repeat("", 5) + QStringList{"b"});
    // Set before the scan begins, so it is stopped from the outset.
    const std::atomic<bool> stop{true};
    RecordingSink sink;
    const SheetScanResult result = ScanSheet(*workbook, SheetScanParams{}, sink, &stop);
    QCOMPARE(result.rowsNotRead.count, 0);
    QCOMPARE(result.columnsNotRead.count, 0);
}

// Runs without an application object; the scans are plain calls and their results come back
// directly.
QTEST_APPLESS_MAIN(tst_SheetScan)
#include "tst_sheetscan.moc"
