// The delimited text reader on bytes written here: how records and fields
// are split, which delimiter and encoding are chosen, when a name makes a
// file text, and the limits. Files from real writers are in the fixtures.
#include "sheet/csv/csvdecoding.h"
#include "sheet/csv/csvreader.h"
#include "sheet/workbook.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

using Rows = QList<QStringList>;

// The sheet as rows of field texts, row n at index n - 1; empty fields and
// rows between filled ones are kept as empty texts.
Rows RowsOf(const CellStore &cells)
{
    Rows rows;
    // Only filled cells are visited, so the gaps are padded here. A first cell at row 3, column 2
    // appends three rows, then two fields to the third, and lands in rows[2][1]. Nothing is padded
    // after the last filled cell of a row or of the sheet, which is why the expected rows below
    // leave out trailing empty fields.
    cells.ForEachCell([&](std::uint32_t row, std::uint32_t col, const CellValue &value) {
        while (rows.size() < qsizetype(row))
            rows.append(QStringList{});
        // Taken after the rows have grown, since appending may move them and leave the reference
        // dangling.
        QStringList &fields = rows[row - 1];
        while (fields.size() < qsizetype(col))
            fields.append(QString{});
        fields[col - 1] = value.text;
    });
    return rows;
}

Expected<SheetContents, SheetError> Read(const QByteArray &bytes, const QString &name = QStringLiteral("x.csv"),
                                         const QString &encoding = {}, const CsvLimits &limits = {})
{
    // The length is passed along, so the zero bytes inside UTF-16 text do not end the input.
    return ReadDelimitedText(bytes.constData(), std::size_t(bytes.size()), name, encoding, limits);
}

// Waits until the file system's clock, as a new file next to path shows it,
// has passed path's status-change time: kernels with coarse timestamps give
// two changes within one tick the same time.
bool WaitUntilChangeTimePasses(const QString &path)
{
    // The time to get past is taken once, before the probe file is first written.
    struct stat state {};
    if (::stat(QFile::encodeName(path).constData(), &state) != 0)
        return false;
    // Kept in the same folder so that the same file system clock stamps both files.
    const QString probe = path + QStringLiteral(".clock");
    // Tries again for up to 5000 milliseconds. Each try writes the probe anew and asks for its
    // status-change time; only a strictly later one ends the wait, with the nanoseconds deciding
    // when the seconds are equal.
    const bool passed = QTest::qWaitFor(
        [&] {
            QFile file(probe);
            struct stat now {};
            // QFile buffers what is written, so it is flushed before fstat looks at the file.
            return file.open(QIODevice::WriteOnly) && file.write("x") == 1 && file.flush() &&
                   ::fstat(file.handle(), &now) == 0 &&
                   (now.st_ctim.tv_sec > state.st_ctim.tv_sec ||
                    (now.st_ctim.tv_sec == state.st_ctim.tv_sec && now.st_ctim.tv_nsec > state.st_ctim.tv_nsec));
        },
        5000);
    // Removed whether or not the wait succeeded.
    QFile::remove(probe);
    return passed;
}

} // namespace

// Qt Test calls the slots in the order declared here. A slot ending in _data fills the table for
// the slot of the same name, which then runs once for each row.
class TestCsvReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsRecordsAndFields_data();
    void splitsRecordsAndFields();
    void keepsEveryFieldAsText();
    void choosesTheDelimiter_data();
    void choosesTheDelimiter();
    void decodesByMarkThenGivenNameThenGuess_data();
    void decodesByMarkThenGivenNameThenGuess();
    void windows1252MatchesTheConverterTable();
    void refusesAnUnknownEncodingName();
    void refusesAnUnclosedQuote();
    void refusesBeyondEachLimit_data();
    void refusesBeyondEachLimit();
    void refusesBeyondTheDefaultLimits();
    void readsTextOnlyWhenTheNameSaysSo_data();
    void readsTextOnlyWhenTheNameSaysSo();
    void knowsWhetherTheFileIsStillTheOneItWasReadFrom();
};

void TestCsvReader::splitsRecordsAndFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");
    QTest::newRow("ragged rows") << QByteArray("a,b,c\nd\ne,f\n") << Rows{{"a", "b", "c"}, {"d"}, {"e", "f"}};
    QTest::newRow("final line without line end") << QByteArray("a,b\r\nc,d") << Rows{{"a", "b"}, {"c", "d"}};
    // An empty field leaves no cell, so each row ends at its last filled field.
    QTest::newRow("trailing delimiter") << QByteArray("a,b,\nc,,\n") << Rows{{"a", "b"}, {"c"}};
    // After "a" come four line ends: LF, LF, CR LF and CR. The first closes row 1 and the others
    // make rows 2 to 4, so "b" must land in row 5.
    QTest::newRow("empty lines are empty rows") << QByteArray("a\n\n\r\n\rb\n") << Rows{{"a"}, {}, {}, {}, {"b"}};
    // The records are there but hold no cells, so RowsOf has nothing to list.
    QTest::newRow("only line ends") << QByteArray("\n\n") << Rows{};
    QTest::newRow("CR then LF is one line end, LF then CR two")
        << QByteArray("a\r\nb\n\rc") << Rows{{"a"}, {"b"}, {}, {"c"}};
    QTest::newRow("spaces are kept") << QByteArray(" a , b \n") << Rows{{" a ", " b "}};
    // The second field is a pair of enclosing quotes around one doubled quote, which stands for a
    // single quote character.
    QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",\"\"\"\"\n") << Rows{{"say \"hi\"", "\""}};
    QTest::newRow("delimiters and line ends inside quotes")
        << QByteArray("\"a,b\",\"c\r\nd\",\"e\rf\"\n") << Rows{{"a,b", "c\r\nd", "e\rf"}};
    // A quote opens a quoted field only as the field's first character. Here a space comes first,
    // so the comma after b still splits.
    QTest::newRow("quote after a space is text") << QByteArray("a, \"b,c\"\n") << Rows{{"a", " \"b", "c\""}};
    // Once the quotes close, the rest up to the delimiter is joined on as plain text: "ab" and cd
    // give abcd.
    QTest::newRow("text after the closing quote is kept") << QByteArray("\"ab\"cd,e\n") << Rows{{"abcd", "e"}};
    // Quotes around nothing make no cell, just as an empty field does.
    QTest::newRow("empty quoted field at the end") << QByteArray("a,\"\"") << Rows{{"a"}};
    // The end of the file may follow the closing quote directly; only a quote still open there is
    // refused.
    QTest::newRow("quoted field ends the file") << QByteArray("a,\"b\nc\"") << Rows{{"a", "b\nc"}};
    // With the mark taken off nothing is left, which reads as an empty sheet and not as an error.
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF") << Rows{};
}

void TestCsvReader::splitsRecordsAndFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);
    const auto read = Read(bytes);
    // The message may be built even when the check passes, so Error() is asked only after a failed
    // read.
    QVERIFY2(read, qPrintable(read ? QString() : read.Error().message));
    QCOMPARE(RowsOf(read.Value().cells), rows);
}

void TestCsvReader::keepsEveryFieldAsText()
{
    // These fields look like numbers, dates, a Boolean, an error and a formula, but all must come
    // back as typed. As a number, 02139 would lose its leading zero.
    const auto read = Read("0049 30 1234567,02139,1985-12-05,1E5,TRUE,#N/A,=1+1,12/31/2001, 42\n");
    QVERIFY(read);
    const CellStore &cells = read.Value().cells;
    const QStringList expected{"0049 30 1234567", "02139", "1985-12-05", "1E5", "TRUE", "#N/A", "=1+1",
                               "12/31/2001",      " 42"};
    QCOMPARE(cells.CellCount(), std::size_t(expected.size()));
    // Columns count from 1 and the expected list from 0.
    for (int col = 1; col <= expected.size(); ++col) {
        const CellValue value = cells.Cell(1, std::uint32_t(col));
        QCOMPARE(value.kind, CellValue::Kind::Text);
        QCOMPARE(value.text, expected[col - 1]);
    }
}

void TestCsvReader::choosesTheDelimiter_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Rows>("rows");
    // Comma, semicolon and tab occur once each, and the comma wins the tie.
    QTest::newRow("comma") << QByteArray("a,b;c\td") << "x.csv" << Rows{{"a", "b;c\td"}};
    QTest::newRow("semicolons outnumber commas") << QByteArray("a;b;c,d") << "x.csv" << Rows{{"a", "b", "c,d"}};
    QTest::newRow("tabs outnumber the rest") << QByteArray("a\tb\tc;d,e") << "x.txt" << Rows{{"a", "b", "c;d,e"}};
    QTest::newRow("a tie goes to the comma") << QByteArray("a;b,c") << "x.csv" << Rows{{"a;b", "c"}};
    // The first record has one comma and no semicolon; the three semicolons of the second come too
    // late to matter.
    QTest::newRow("only the first record counts")
        << QByteArray("a,b\nc;d;e;f\n") << "x.csv" << Rows{{"a", "b"}, {"c;d;e;f"}};
    // The two semicolons of the first record are inside quotes, which leaves one comma to count.
    QTest::newRow("quoted delimiters do not count")
        << QByteArray("\"a;b;c\",d\n\"e;f\",g") << "x.csv" << Rows{{"a;b;c", "d"}, {"e;f", "g"}};
    // The first record runs on past the line break to the d, so both semicolons count.
    QTest::newRow("a quoted line break does not end the first record")
        << QByteArray("\"a\nb\";c;d\n") << "x.csv" << Rows{{"a\nb", "c", "d"}};
    // Without any delimiter in the first record the comma is used, so the second line still splits
    // in two.
    QTest::newRow("no delimiter: one column")
        << QByteArray("Name\nAda, Countess\n") << "x.csv" << Rows{{"Name"}, {"Ada", " Countess"}};
    // The ending settles it in any letter case, so the two commas against one tab are not weighed.
    QTest::newRow(".tsv is tab separated") << QByteArray("a,b,c\td\n") << "x.TSV" << Rows{{"a,b,c", "d"}};
    // The sep line is used up and makes no row: the data after it starts at row 1.
    QTest::newRow("sep line names the delimiter") << QByteArray("sep=|\r\na|b,c\r\n") << "x.csv" << Rows{{"a", "b,c"}};
    QTest::newRow("sep line in capitals") << QByteArray("SEP=;\na;b,c") << "x.csv" << Rows{{"a", "b,c"}};
    QTest::newRow("sep line after a byte-order mark")
        << QByteArray("\xEF\xBB\xBFsep=;\na;b") << "x.csv" << Rows{{"a", "b"}};
    // A lone CR ends the sep line as well.
    QTest::newRow("sep line names a tab") << QByteArray("sep=\t\ra\tb,c") << "x.csv" << Rows{{"a", "b,c"}};
    QTest::newRow("sep line wins over .tsv") << QByteArray("sep=;\na;b\tc") << "x.tsv" << Rows{{"a", "b\tc"}};
    QTest::newRow("sep line alone") << QByteArray("sep=,") << "x.csv" << Rows{};
    // Two characters after the equals sign make this an ordinary first record. Its two semicolons
    // choose the delimiter, and the empty fields after "sep=" leave no cells.
    QTest::newRow("longer first line is data") << QByteArray("sep=;;\na;b") << "x.csv" << Rows{{"sep="}, {"a", "b"}};
    // The line is read as data, where a quote in the middle of a field is plain text.
    QTest::newRow("sep line cannot name a quote") << QByteArray("sep=\"\na") << "x.csv" << Rows{{"sep=\""}, {"a"}};
}

void TestCsvReader::choosesTheDelimiter()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(Rows, rows);
    const auto read = Read(bytes, name);
    QVERIFY2(read, qPrintable(read ? QString() : read.Error().message));
    QCOMPARE(RowsOf(read.Value().cells), rows);
}

void TestCsvReader::decodesByMarkThenGivenNameThenGuess_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("text");
    const QString renee = QStringLiteral("Ren\u00E9e");
    // The literal is split because e is a hexadecimal digit and would otherwise be taken into the
    // escape before it.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFRen\xC3\xA9"
                                              "e")
                                << QString() << renee;
    // The length is given because the text holds zero bytes, at which the constructor would
    // otherwise stop: two bytes of mark and five characters of two bytes each make 12.
    QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFER\0e\0n\0\xE9\0e\0", 12) << QString() << renee;
    QTest::newRow("UTF-16BE mark") << QByteArray("\xFE\xFF\0R\0e\0n\0\xE9\0e", 12) << QString() << renee;
    QTest::newRow("mark wins over a given name") << QByteArray("\xEF\xBB\xBFRen\xC3\xA9"
                                                               "e")
                                                 << QStringLiteral("windows-1251") << renee;
    // Only the first mark is taken off; the second stays in the cell as U+FEFF.
    QTest::newRow("a second mark is text")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << QString() << QStringLiteral("\uFEFFx");
    QTest::newRow("valid UTF-8") << QByteArray("Ren\xC3\xA9"
                                               "e")
                                 << QString() << renee;
    // The byte 80 cannot start a UTF-8 sequence, and one such byte makes the whole file
    // Windows-1252.
    QTest::newRow("not UTF-8: Windows-1252")
        << QByteArray("\x80 \x85 \x93q\x94 \xE9") << QString() << QStringLiteral("\u20AC \u2026 \u201Cq\u201D \u00E9");
    // C3 is read as a Windows-1252 letter here and does not become U+FFFD, since the choice of
    // encoding is made for the whole file before any text is decoded.
    QTest::newRow("a cut UTF-8 sequence at the end is not UTF-8")
        << QByteArray("caf\xC3") << QString() << QStringLiteral("caf\u00C3");
    // Without the given name these bytes, which are not valid UTF-8, would be read as
    // Windows-1252.
    QTest::newRow("given windows-1251") << QByteArray("\xC8\xE2\xE0\xED") << QStringLiteral("windows-1251")
                                        << QStringLiteral("\u0418\u0432\u0430\u043D");
    QTest::newRow("given Shift_JIS") << QByteArray("\x8E\x52\x93\x63") << QStringLiteral("Shift_JIS")
                                     << QStringLiteral("\u5C71\u7530");
    // The comma is two bytes long here, so fields have to be split by character of the named
    // encoding, not by single byte.
    QTest::newRow("given UTF-16LE without a mark")
        << QByteArray("a\0,\0b\0", 6) << QStringLiteral("UTF-16LE") << QStringLiteral("a");
}

void TestCsvReader::decodesByMarkThenGivenNameThenGuess()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, text);
    const auto read = Read(bytes, QStringLiteral("x.csv"), encoding);
    QVERIFY2(read, qPrintable(read ? QString() : read.Error().message));
    QCOMPARE(read.Value().cells.Cell(1, 1).text, text);
}

void TestCsvReader::windows1252MatchesTheConverterTable()
{
    QStringDecoder reference("windows-1252");
    // Which converters Qt offers depends on how it was built, so a missing one skips the test
    // instead of failing it.
    if (!reference.isValid())
        QSKIP("Qt has no windows-1252 converter here");
    QByteArray bytes;
    // All bytes are to end up in one field. Starting at 0x20 leaves out tab, CR and LF, and the
    // comma and semicolon are skipped because they could be chosen as the delimiter.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte != ',' && byte != ';' && byte != '"' && byte != 0x7F)
            bytes.append(char(byte));
    }
    bytes.append('\xFF'); // never valid UTF-8
    const auto read = Read(bytes);
    QVERIFY(read);
    // Had any byte split the record, the first cell would hold only part of the text and the
    // comparison would fail.
    QCOMPARE(read.Value().cells.Cell(1, 1).text, reference.decode(bytes));
}

void TestCsvReader::refusesAnUnknownEncodingName()
{
    const auto read = Read("a,b", QStringLiteral("x.csv"), QStringLiteral("no-such-encoding"));
    QVERIFY(!read);
    QCOMPARE(read.Error().code, SheetError::Code::Unsupported);
    // The message must repeat the name, so the user can see which one was not understood.
    QVERIFY(read.Error().message.contains(QStringLiteral("no-such-encoding")));
    QVERIFY(!IsKnownTextEncoding(QStringLiteral("no-such-encoding")));
    // An empty name is no known encoding, although the reader accepts it as a request to find the
    // encoding itself.
    QVERIFY(!IsKnownTextEncoding(QString()));
    QVERIFY(IsKnownTextEncoding(QStringLiteral("windows-1251")));
}

void TestCsvReader::refusesAnUnclosedQuote()
{
    // The quote opened in row 3 takes in the line break and all of the last line, so the file ends
    // inside a quoted field. The message has to name row 3, counting the heading as row 1.
    const auto read = Read("Name,Note\nAda,ok\nBob,\"never closed\nCy,lost\n");
    QVERIFY(!read);
    QCOMPARE(read.Error().code, SheetError::Code::Corrupt);
    QVERIFY2(read.Error().message.contains(QStringLiteral("row 3")), qPrintable(read.Error().message));
}

void TestCsvReader::refusesBeyondEachLimit_data()
{
    QTest::addColumn<QByteArray>("atLimit");
    QTest::addColumn<QByteArray>("beyond");
    QTest::addColumn<CsvLimits>("limits");
    CsvLimits field;
    field.fieldChars = 4;
    // The longest field allowed has four characters; the five of abcde are refused although they
    // stand in the second record.
    QTest::newRow("field") << QByteArray("abcd,x\n") << QByteArray("x\nabcde\n") << field;
    // The limit counts the text, not the quotes around it.
    QTest::newRow("quoted field") << QByteArray("\"a\"\"\"\"b\"") << QByteArray("\"a\"\"bcd\"") << field;
    // Text after the closing quote counts towards the same field: ab and cd make four characters,
    // ab and cde five.
    QTest::newRow("text after a closing quote") << QByteArray("\"ab\"cd") << QByteArray("\"ab\"cde") << field;
    CsvLimits record;
    record.recordChars = 8;
    // The delimiter counts too: abc,efgh is eight characters. Two such records pass, so the count
    // starts again with each record.
    QTest::newRow("record") << QByteArray("abc,efgh\nabc,efgh") << QByteArray("abc,efgh\nabc,efghi") << record;
    CsvLimits fields;
    fields.fieldsPerRecord = 3;
    // The trailing comma opens a fourth field, which counts although it is empty.
    QTest::newRow("fields of a record") << QByteArray("a,b,c\n") << QByteArray("a,b,c,\n") << fields;
    CsvLimits records;
    records.records = 2;
    // The line end after b closes the second record without opening a third; one more line end
    // makes an empty third record, and that counts.
    QTest::newRow("records") << QByteArray("a\nb\n") << QByteArray("a\nb\n\n") << records;
    CsvLimits cells;
    cells.cells = 3;
    // Only filled fields count: a, b and c are three in spite of the empty ones, while the second
    // text fills four.
    QTest::newRow("filled fields") << QByteArray("a,,b\n,,c\n") << QByteArray("a,b\nc,d") << cells;
    CsvLimits file;
    file.fileBytes = 6;
    // This limit is on bytes, line ends included: six against seven.
    QTest::newRow("file") << QByteArray("a,b\nc\n") << QByteArray("a,b\ncd\n") << file;
}

void TestCsvReader::refusesBeyondEachLimit()
{
    QFETCH(QByteArray, atLimit);
    QFETCH(QByteArray, beyond);
    QFETCH(CsvLimits, limits);
    // Both texts are read under the same limits: a value exactly at the limit is accepted, one
    // beyond it is refused.
    const auto read = Read(atLimit, QStringLiteral("x.csv"), QString(), limits);
    QVERIFY2(read, qPrintable(read ? QString() : read.Error().message));
    const auto refused = Read(beyond, QStringLiteral("x.csv"), QString(), limits);
    QVERIFY(!refused);
    QCOMPARE(refused.Error().code, SheetError::Code::TooLarge);
    QVERIFY(!refused.Error().message.isEmpty());
}

void TestCsvReader::refusesBeyondTheDefaultLimits()
{
    // No limits are handed to OpenBytes below, so opening a workbook has to apply these defaults
    // by itself.
    const CsvLimits limits;
    QByteArray field(limits.fieldChars, 'x');
    QVERIFY(Workbook::OpenBytes(field.constData(), std::size_t(field.size()), QStringLiteral("x.csv")));
    // One character more than the longest field allowed.
    field.append('x');
    const auto longField = Workbook::OpenBytes(field.constData(), std::size_t(field.size()), QStringLiteral("x.csv"));
    QVERIFY(!longField);
    QVERIFY2(longField.Error().message.contains(QStringLiteral("1,048,576 characters")),
             qPrintable(longField.Error().message));

    // Each line end makes one empty record, which fills the allowance exactly; the x then starts
    // one record too many.
    QByteArray lines(qsizetype(limits.records), '\n');
    lines.append('x');
    const auto manyRows = Workbook::OpenBytes(lines.constData(), std::size_t(lines.size()), QStringLiteral("x.csv"));
    QVERIFY(!manyRows);
    QCOMPARE(manyRows.Error().code, SheetError::Code::TooLarge);
    // Without the x the number of records is exactly at the limit, and the same bytes must open.
    lines.chop(1);
    const auto rowsAtLimit = Workbook::OpenBytes(lines.constData(), std::size_t(lines.size()), QStringLiteral("x.csv"));
    QVERIFY(rowsAtLimit);
}

void TestCsvReader::readsTextOnlyWhenTheNameSaysSo_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("text");
    // A path with folders is accepted as well as a bare file name.
    QTest::newRow(".csv") << "/home/me/contacts.csv" << true;
    QTest::newRow(".CSV") << "CONTACTS.CSV" << true;
    QTest::newRow(".Tsv") << "list.Tsv" << true;
    QTest::newRow(".txt") << "export.txt" << true;
    // Only the last ending counts.
    QTest::newRow(".csv.bak") << "contacts.csv.bak" << false;
    QTest::newRow("csv without a dot") << "contactscsv" << false;
    QTest::newRow(".xlsx") << "contacts.xlsx" << false;
    QTest::newRow("no name") << "" << false;
}

void TestCsvReader::readsTextOnlyWhenTheNameSaysSo()
{
    QFETCH(QString, path);
    QFETCH(bool, text);
    QCOMPARE(IsDelimitedTextName(path), text);
    // The bytes are the same for every row of the table, so the name alone makes the difference.
    // Under .csv and .txt the tab is chosen because it is the only delimiter in the first record.
    const QByteArray bytes("Name\tPhone\nAda\t02139\n");
    const auto opened = Workbook::OpenBytes(bytes.constData(), std::size_t(bytes.size()), path);
    QCOMPARE(bool(opened), text);
    if (text) {
        QCOMPARE(opened.Value()->CellText(2, 2), QStringLiteral("02139"));
        // The sheet takes the file's name without folder and ending: /home/me/contacts.csv gives
        // contacts.
        QCOMPARE(opened.Value()->SheetName(), path.section(u'/', -1).section(u'.', 0, 0));
    } else {
        QCOMPARE(opened.Error().code, SheetError::Code::NotAWorkbook);
        // The refusal has to mention .csv, which points to the name as the reason.
        QVERIFY(opened.Error().message.contains(QStringLiteral(".csv")));
    }
}

// A scanned workbook is handed on instead of being read again only while
// the file is still the one it was read from.
void TestCsvReader::knowsWhetherTheFileIsStillTheOneItWasReadFrom()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.csv"));
    // Rewrites the same file in place and then sets its modification time by hand, so each step
    // below decides whether that time changes or stays.
    const auto write = [&path](const QByteArray &bytes, const QDateTime &modified) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        // Written out first, or the close would stamp the file anew.
        QVERIFY(file.flush());
        // Qt can set the time only while the file is open.
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    // A fixed time in the past, so that one second later is still a different time and neither
    // depends on how fast the test runs.
    const QDateTime saved = QDateTime::currentDateTime().addSecs(-60);
    write("Name,Phone\nAda,02139\n", saved);
    const auto scanned = Workbook::Open(path);
    QVERIFY(scanned);
    QVERIFY(scanned.Value()->IsUnchangedOnDisk(path));
    const auto again = Workbook::Open(path);
    QVERIFY(again);
    QCOMPARE(again.Value()->CellText(2, 2), QStringLiteral("02139"));
    QCOMPARE(again.Value()->SheetName(), QStringLiteral("list"));
    QCOMPARE(again.Value()->Sheet().LastRow(), 2u);
    // Two rows of two filled fields.
    QCOMPARE(again.Value()->Sheet().CellCount(), std::size_t(4));
    // A path with no file behind it counts as changed.
    QVERIFY(!scanned.Value()->IsUnchangedOnDisk(folder.filePath(QStringLiteral("other.csv"))));
    const QByteArray bytes("Name,Phone\nAda,02139\n");
    // A workbook made from bytes was not read from a file, so it never counts as unchanged, even
    // with the same contents and path.
    QVERIFY(!Workbook::OpenBytes(bytes.constData(), std::size_t(bytes.size()), path).Value()->IsUnchangedOnDisk(path));

    // Same size, one byte changed, saved later: read afresh.
    write("Name,Phone\nAda,02138\n", saved.addSecs(1));
    // The first workbook is compared with the file as it was when opened; the new contents need a
    // fresh Open.
    QVERIFY(!scanned.Value()->IsUnchangedOnDisk(path));
    const auto changed = Workbook::Open(path);
    QVERIFY(changed);
    QCOMPARE(changed.Value()->CellText(2, 2), QStringLiteral("02138"));
    QVERIFY(changed.Value()->IsUnchangedOnDisk(path));

    // Same size and the modification time put back, as cp -p or touch -r do:
    // the status-change time still tells.
    QVERIFY(WaitUntilChangeTimePasses(path));
    write("Name,Phone\nAda,02137\n", saved.addSecs(1));
    // Size and modification time match what the workbook was read from. The status-change time
    // cannot be set back by a program in this way, and the wait above made sure it differs.
    QVERIFY(!changed.Value()->IsUnchangedOnDisk(path));

    // Gone: refused as before.
    QVERIFY(QFile::remove(path));
    // A missing file is reported as changed and not as an error; the reason comes from the next
    // Open.
    QVERIFY(!changed.Value()->IsUnchangedOnDisk(path));
    const auto gone = Workbook::Open(path);
    QVERIFY(!gone);
    QCOMPARE(gone.Error().code, SheetError::Code::MissingFile);
}

// A core application is enough here, and it provides the event loop that qWaitFor runs while
// waiting.
QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
