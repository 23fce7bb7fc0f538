// The .xls reader on BIFF record streams built here byte by byte, for what
// no writer at hand produces on demand: strings split across CONTINUE
// records at awkward places, every RK encoding, BIFF5 code pages, charts
// embedded in a sheet, malformed and truncated records. Real workbooks are
// covered by the fixtures and the corpus.
#include "sheet/varianttotext.h"
#include "sheet/workbook.h"
#include "sheet/xls/biffcellvalues.h"
#include "sheet/xls/xlsreader.h"

#include <QTest>

#include <QtEndian>
#include <tuple>

#include <cstring>

namespace {

// Version numbers as a BOF record carries them. The builders branch on them: BIFF8 gets a longer
// BOF and a flags byte before the sheet name, BIFF5 gets neither.
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kBiff5 = 0x0500;

QByteArray U8(quint8 value)
{
    return QByteArray(1, char(value));
}

// The bytes are little-endian on any host, so the streams do not depend on the machine running the
// test. The buffer may start uninitialized because both bytes are written before it is returned.
QByteArray U16(quint16 value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray U32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The bit pattern is copied with memcpy, which is a defined way to view a double as an integer,
// and then stored low byte first like the integers.
QByteArray F64(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

// Only the code units, with no count and no flags byte. The caller writes those, because a string
// going on in a CONTINUE record repeats the flags byte but not the count.
QByteArray Utf16(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text)
        bytes += U16(c.unicode());
    return bytes;
}

// The size field is 16 bits wide, so a payload over 65535 bytes would wrap and the header would no
// longer match what follows. Long text has to be split by the caller into a record and its
// CONTINUE records.
QByteArray Record(quint16 id, const QByteArray &payload)
{
    return U16(id) + U16(quint16(payload.size())) + payload;
}

// The six bytes that open a single-cell record. Row and column count from 0 here, while the
// finished sheet is asked from 1. xf is an index into the XF records in the order they stand in
// the globals.
QByteArray Cell(quint16 row, quint16 col, quint16 xf)
{
    return U16(row) + U16(col) + U16(xf);
}

// The id 0x0809 serves BIFF5 and BIFF8 alike, so the version field tells them apart. The payload
// is 8 bytes for BIFF5 and 16 for BIFF8, which makes a whole BIFF8 record 20 bytes; the offsets
// worked out below rest on that.
QByteArray Bof(quint16 version, quint16 type)
{
    QByteArray payload = U16(version) + U16(type) + U16(0x0DBB) + U16(0x07CC);
    if (version == kBiff8)
        payload += U32(0) + U32(0x0006);
    return Record(0x0809, payload);
}

QByteArray Eof()
{
    return Record(0x000A, {});
}

QByteArray Number(quint16 row, quint16 col, double value, quint16 xf = 0)
{
    return Record(0x0203, Cell(row, col, xf) + F64(value));
}

QByteArray LabelSst(quint16 row, quint16 col, quint32 index)
{
    return Record(0x00FD, Cell(row, col, 0) + U32(index));
}

// Formula cell whose cached result is not a number: type, then its value.
QByteArray TypedResultFormula(quint16 row, quint16 col, quint8 type, quint8 value)
{
    // These eight bytes stand where a numeric formula keeps its double. The closing 0xFFFF marks
    // them as a typed result; read as a double they would be a NaN, so no ordinary number can be
    // mistaken for one.
    const QByteArray result = U8(type) + U8(0) + U8(value) + U8(0) + U16(0) + U16(0xFFFF);
    return Record(0x0006, Cell(row, col, 0) + result + U16(0) + U32(0) + U16(0));
}

// The cached result is a plain double in the same eight bytes that TypedResultFormula fills with a
// type and a value. The zeros after it end in a formula length of 0, so no formula tokens follow.
QByteArray NumberFormula(quint16 row, quint16 col, double value)
{
    return Record(0x0006, Cell(row, col, 0) + F64(value) + U16(0) + U32(0) + U16(0));
}

// Only the number format matters to these tests, so the remaining 16 bytes are zero. An XF has no
// number of its own: its place among the XF records is the index cells use, so the order of calls
// decides it.
QByteArray Xf(quint16 formatId)
{
    return Record(0x00E0, U16(0) + U16(formatId) + QByteArray(16, '\0'));
}

// A workbook stream: globals, then one sheet. The sheet name is given as the
// bytes after the count (8-bit, BIFF8 option flags 0 added for BIFF8).
QByteArray Stream(quint16 version, const QByteArray &globals, const QByteArray &sheet,
                  const QByteArray &sheetName = "Sheet1", quint8 sheetType = 0)
{
    // The count is one byte and counts the bytes of sheetName, which equals its characters only
    // for 8-bit text. A 16-bit name therefore cannot be passed through this helper.
    QByteArray name = U8(quint8(sheetName.size()));
    if (version == kBiff8)
        name += U8(0);
    name += sheetName;
    const QByteArray head = Bof(version, 0x0005) + globals;
    // Four bytes of record header, then six of fixed fields: the 32-bit offset, the visibility and
    // the sheet type.
    const qsizetype boundSheetSize = 4 + 6 + name.size();
    // The sheet's BOF comes after the list entry and the 4-byte EOF of the globals. With BIFF8, no
    // globals and the name "Sheet1": 20 for the BOF, 4 + 6 + 8 for the entry and 4 for the EOF put
    // the sheet at 42. Anything added between the entry and the sheet must be counted here too.
    const quint32 sheetOffset = quint32(head.size() + boundSheetSize + 4);
    const QByteArray boundSheet = Record(0x0085, U32(sheetOffset) + U8(0) + U8(sheetType) + name);
    // The sheet starts as the kind of sheet the list says.
    const quint16 substream = sheetType == 0 ? 0x0010 : sheetType == 2 ? 0x0020 : sheetType == 1 ? 0x0040 : 0x0006;
    return head + boundSheet + Eof() + Bof(version, substream) + sheet + Eof();
}

// Finishes the cells before handing them out, so tests can look them up at once; a test calling
// the reader directly has to do this itself. A refusal is passed on as it came.
Expected<SheetContents, SheetError> Read(const QByteArray &stream)
{
    auto read = ReadXlsWorkbookSheet(stream.constData(), std::size_t(stream.size()));
    if (read)
        read.Value().cells.Finish();
    return read;
}

// Row and column count from 1, one more than in the record: Number(0, 2, 8) is found at row 1,
// column 3.
QString Text(const SheetContents &sheet, quint32 row, quint32 col)
{
    return VariantToText(sheet.cells.Cell(row, col));
}

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, so the two must be renamed together. The tests share no state; each builds or opens its
// own workbook.
class TestXlsReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shouldJoinSharedStringsSplitAcrossContinueRecords();
    void shouldDecodeEveryRkEncoding_data();
    void shouldDecodeEveryRkEncoding();
    void shouldReadMulRkWithEachCellsOwnFormat_data();
    void shouldReadMulRkWithEachCellsOwnFormat();
    void shouldDecodeBiff5TextInTheWorkbooksCodePage_data();
    void shouldDecodeBiff5TextInTheWorkbooksCodePage();
    void shouldReadBiff8LabelAndSheetNameInUtf16();
    void shouldTakeFormulaTextFromTheStringRecordThatFollows();
    void shouldReadCachedBooleanErrorAndEmptyResults();
    void shouldSkipChartsEmbeddedInTheSheet();
    void shouldReadChartOrMacroSheetFirstAsEmpty();
    void shouldListEverySheetAndReadTheOneChosen();
    void shouldIgnoreUnknownErrorCode();
    void shouldRefuseBrokenStreams_data();
    void shouldRefuseBrokenStreams();
    void shouldNameTheFirstSheetOfRealWorkbooks_data();
    void shouldNameTheFirstSheetOfRealWorkbooks();
};

// One shared-string table spread over five records, with each boundary at a different point of a
// string. One cell refers to each string, so losing the place at any boundary shows in the strings
// after it.
void TestXlsReader::shouldJoinSharedStringsSplitAcrossContinueRecords()
{
    // 1: 8-bit "abc" goes on in 16 bits after the boundary.
    // 2: 16-bit "ЖЖ" goes on in 8 bits.
    // 3: the header fills its record; the characters start after a flags byte.
    // 4: the formatting run and phonetic block are split with no flags byte.
    // 5: a plain string after all that.
    const QByteArray sst = Record(0x00FC, U32(5) + U32(5) + U16(6) + U8(0) + "abc");
    // The leading flags byte switches the rest of string 1 to 16 bits; its count of 6 is met by
    // "abc" before the boundary and "def" after it. String 2 then announces 4 characters and gets
    // only two here.
    const QByteArray continue1 =
        Record(0x003C, U8(1) + Utf16(QStringLiteral("def")) + U16(4) + U8(1) + Utf16(QStringLiteral("ЖЖ")));
    // "ab" completes string 2 in 8 bits. String 3 follows with a header alone: 3 characters,
    // announced as 8-bit, though the flags byte opening the next record says 16-bit and must win.
    const QByteArray continue2 = Record(0x003C, U8(0) + "ab" + U16(3) + U8(0));
    // Flags 0x0C announce both extras: one formatting run of 4 bytes and a phonetic block of 6.
    // After "hi" only the first half of the run fits, so the next boundary falls outside the
    // characters.
    const QByteArray continue3 =
        Record(0x003C, U8(1) + Utf16(QStringLiteral("xyz")) + U16(2) + U8(0x0C) + U16(1) + U32(6) + "hi" + U16(0));
    // Starts directly with the second half of the run. A reader expecting a flags byte here would
    // be one byte off, and the 0x7F filler of the phonetic block would spoil the header of "ok".
    const QByteArray continue4 = Record(0x003C, U16(0) + QByteArray(6, '\x7f') + U16(2) + U8(0) + "ok");
    const QByteArray sheet =
        LabelSst(0, 0, 0) + LabelSst(1, 0, 1) + LabelSst(2, 0, 2) + LabelSst(3, 0, 3) + LabelSst(4, 0, 4);

    const auto read = Read(Stream(kBiff8, sst + continue1 + continue2 + continue3 + continue4, sheet));
    QVERIFY2(read, qPrintable(read ? QString() : read.Error().message));
    QCOMPARE(Text(read.Value(), 1, 1), QStringLiteral("abcdef"));
    QCOMPARE(Text(read.Value(), 2, 1), QStringLiteral("ЖЖab"));
    QCOMPARE(Text(read.Value(), 3, 1), QStringLiteral("xyz"));
    QCOMPARE(Text(read.Value(), 4, 1), QStringLiteral("hi"));
    QCOMPARE(Text(read.Value(), 5, 1), QStringLiteral("ok"));
}

// The two low bits choose the encoding: 0x02 marks a signed 30-bit integer, otherwise the upper 30
// bits are the top of a double; 0x01 divides by 100. So 12345 << 2 | 0x03 shifts back to 12345 and
// gives 123.45.
void TestXlsReader::shouldDecodeEveryRkEncoding_data()
{
    QTest::addColumn<quint32>("rk");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << quint32(42 << 2 | 0x02) << 42.0;
    QTest::newRow("negative integer") << quint32(0xFFFFFFFE) << -1.0;
    QTest::newRow("integer / 100") << quint32(12345 << 2 | 0x03) << 123.45;
    // The cast comes before the shift so that unsigned bits are shifted. The sign bits survive in
    // the upper 30 bits, and the reader must extend them when it shifts back.
    QTest::newRow("negative integer / 100") << quint32(quint32(-1234) << 2 | 0x03) << -12.34;
    QTest::newRow("double") << quint32(0x3FF80000) << 1.5;
    QTest::newRow("double / 100") << quint32(0x3FF80000 | 0x01) << 0.015;
    // Above the 30-bit integer range, which ends at 536870911, so it needs the double form.
    QTest::newRow("large double") << quint32(0x41EEF5C0) << 4155375616.0;
}

void TestXlsReader::shouldDecodeEveryRkEncoding()
{
    QFETCH(quint32, rk);
    QFETCH(double, value);
    QCOMPARE(DecodeRk(rk), value);

    // The same value again inside an RK record, so that the path from record to cell is checked as
    // well as the decoding function.
    const QByteArray sheet = Record(0x027E, Cell(0, 0, 0) + U32(rk));
    const auto read = Read(Stream(kBiff8, {}, sheet));
    QVERIFY(read);
    QCOMPARE(read.Value().cells.Cell(1, 1).number, value);
}

// The same serial 32000 in both date systems. Day 0 of the 1904 system lies 1462 days later, which
// moves 8/11/1987 to 8/12/1991.
void TestXlsReader::shouldReadMulRkWithEachCellsOwnFormat_data()
{
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("dateText");
    QTest::newRow("1900 dates") << false << QStringLiteral("8/11/1987");
    QTest::newRow("1904 dates") << true << QStringLiteral("8/12/1991");
}

void TestXlsReader::shouldReadMulRkWithEachCellsOwnFormat()
{
    QFETCH(bool, date1904);
    QFETCH(QString, dateText);
    // XF 0 general, XF 1 the built-in date format 14, XF 2 a custom time format.
    const QByteArray format = Record(0x041E, U16(164) + U16(7) + U8(0) + "h:mm:ss");
    // The XF records must stand in this order, since the cells below name them as 0, 1 and 2. The
    // record before them holds the date system flag.
    QByteArray globals = Record(0x0022, U16(date1904 ? 1 : 0)) + format + Xf(0) + Xf(14) + Xf(164);
    // Row 0, first column 1, three pairs of XF index and RK value, then last column 3. The first
    // two cells hold the same 32000 and differ only in their XF, so a format taken from the wrong
    // pair shows. The third holds 50 / 100 = 0.5, half a day.
    const QByteArray mulRk = Record(0x00BD, U16(0) + U16(1) + U16(0) + U32(32000 << 2 | 0x02) + U16(1) +
                                                U32(32000 << 2 | 0x02) + U16(2) + U32(50 << 2 | 0x03) + U16(3));
    const auto read = Read(Stream(kBiff8, globals, mulRk));
    QVERIFY(read);
    QCOMPARE(Text(read.Value(), 1, 2), QStringLiteral("32000"));
    QCOMPARE(Text(read.Value(), 1, 3), dateText);
    QCOMPARE(read.Value().cells.Cell(1, 4).kind, CellValue::Kind::DateTime);
    QCOMPARE(read.Value().cells.CellCount(), std::size_t(3));
}

// Expected texts contain characters outside ASCII, which come out wrong if the page is ignored.
// The Shift_JIS row has 4 bytes for 2 characters, so it also shows that lengths count bytes.
void TestXlsReader::shouldDecodeBiff5TextInTheWorkbooksCodePage_data()
{
    QTest::addColumn<int>("codePage"); // -1: no CODEPAGE record
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("none: Windows-1252") << -1 << QByteArray("\x80 caf\xe9") << QStringLiteral("€ café");
    QTest::newRow("1252") << 1252 << QByteArray("\x80 caf\xe9") << QStringLiteral("€ café");
    QTest::newRow("32769, 1252 as BIFF2-5 name it") << 32769 << QByteArray("\x80") << QStringLiteral("€");
    QTest::newRow("1253 Greek") << 1253 << QByteArray("\xc1\xe8\xde\xed\xe1") << QStringLiteral("Αθήνα");
    QTest::newRow("1251 Cyrillic") << 1251 << QByteArray("\xcc\xee\xf1\xea\xe2\xe0") << QStringLiteral("Москва");
    QTest::newRow("10000 Mac Roman") << 10000 << QByteArray("\x8a\x9f") << QStringLiteral("äü");
    QTest::newRow("1200 low bytes of UTF-16") << 1200 << QByteArray("caf\xe9") << QStringLiteral("café");
    QTest::newRow("932 Shift_JIS") << 932 << QByteArray("\x93\xfa\x96\x7b") << QStringLiteral("日本");
}

// Each row sends the same bytes through three places: a LABEL cell, the STRING record of a formula
// and the sheet name. BIFF5 strings have no flags byte, so the count is followed directly by the
// text.
void TestXlsReader::shouldDecodeBiff5TextInTheWorkbooksCodePage()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QByteArray globals = codePage < 0 ? QByteArray() : Record(0x0042, U16(quint16(codePage)));
    const QByteArray label = Record(0x0204, Cell(0, 0, 0) + U16(quint16(bytes.size())) + bytes);
    // A STRING record after a text formula uses the code page too.
    const QByteArray formula = TypedResultFormula(1, 0, 0x00, 0) + Record(0x0207, U16(quint16(bytes.size())) + bytes);

    const auto read = Read(Stream(kBiff5, globals, label + formula, bytes));
    QVERIFY2(read, qPrintable(read ? QString() : read.Error().message));
    QCOMPARE(Text(read.Value(), 1, 1), text);
    QCOMPARE(Text(read.Value(), 2, 1), text);
    QCOMPARE(read.Value().name, text);
}

// The stream is put together by hand because Stream() writes only 8-bit sheet names. The name
// counts 6 characters but takes 12 bytes, so the offset must use the byte size: 20 + 4 + 6 + 14 +
// 4 = 48.
void TestXlsReader::shouldReadBiff8LabelAndSheetNameInUtf16()
{
    const QString name = QStringLiteral("Лист 1");
    const QByteArray nameBytes = Utf16(name);
    const QByteArray head = Bof(kBiff8, 0x0005);
    const QByteArray boundSheetPayloadTail = U8(quint8(name.size())) + U8(1) + nameBytes;
    const quint32 sheetOffset = quint32(head.size() + 4 + 6 + boundSheetPayloadTail.size() + 4);
    const QByteArray label = Record(0x0204, Cell(0, 0, 0) + U16(3) + U8(1) + Utf16(QStringLiteral("Дом")));
    // A rich-text cell: the text is followed by a run count and one 4-byte formatting run, which
    // must not end up in the text.
    const QByteArray rstring = Record(0x00D6, Cell(0, 1, 0) + U16(4) + U8(0) + "rich" + U16(1) + U32(0));
    const QByteArray stream = head + Record(0x0085, U32(sheetOffset) + U16(0) + boundSheetPayloadTail) + Eof() +
                              Bof(kBiff8, 0x0010) + label + rstring + Eof();

    const auto read = Read(stream);
    QVERIFY2(read, qPrintable(read ? QString() : read.Error().message));
    QCOMPARE(read.Value().name, name);
    QCOMPARE(Text(read.Value(), 1, 1), QStringLiteral("Дом"));
    QCOMPARE(Text(read.Value(), 1, 2), QStringLiteral("rich"));
}

// A text formula only announces that its text comes in a later STRING record, so the reader has to
// remember which cell is waiting and for how long.
void TestXlsReader::shouldTakeFormulaTextFromTheStringRecordThatFollows()
{
    const QByteArray longText(9000, 'q');
    // Four cases in rows 0 to 3. In the second, the count of 9000 covers both records and the
    // CONTINUE opens with its own flags byte. In the third, the NUMBER cell ends the wait, so
    // "lost" belongs to no cell.
    const QByteArray sheet =
        // Shared-formula and array records may stand between the two.
        TypedResultFormula(0, 0, 0x00, 0) + Record(0x04BC, QByteArray(10, '\0')) +
        Record(0x0221, QByteArray(14, '\0')) + Record(0x0207, U16(3) + U8(0) + "abc") +
        // A result longer than one record goes on in CONTINUE records.
        TypedResultFormula(1, 0, 0x00, 0) + Record(0x0207, U16(9000) + U8(0) + longText.left(8000)) +
        Record(0x003C, U8(0) + longText.mid(8000)) +
        // The text of a formula whose STRING never came does not land on a later cell.
        TypedResultFormula(2, 0, 0x00, 0) + Number(2, 1, 5) + Record(0x0207, U16(4) + U8(0) + "lost") +
        NumberFormula(3, 0, 0.1 + 0.2);

    const auto read = Read(Stream(kBiff8, {}, sheet));
    QVERIFY(read);
    QCOMPARE(Text(read.Value(), 1, 1), QStringLiteral("abc"));
    QCOMPARE(Text(read.Value(), 2, 1), QString::fromLatin1(longText));
    QCOMPARE(Text(read.Value(), 3, 1), QString());
    QCOMPARE(Text(read.Value(), 3, 2), QStringLiteral("5"));
    // 0.1 + 0.2 is not exactly 0.3 as a double; the text must not show the stray last digits.
    QCOMPARE(Text(read.Value(), 4, 1), QStringLiteral("0.3"));
    // Four, not five: the formula whose text never came leaves no cell behind.
    QCOMPARE(read.Value().cells.CellCount(), std::size_t(4));
}

// In a formula result the type comes first: 1 boolean, 2 error, 3 empty. The 0x0205 records hold
// the value first and then a flag, 1 for an error, so 0x17 with 1 is #REF! while 1 with 0 is TRUE.
void TestXlsReader::shouldReadCachedBooleanErrorAndEmptyResults()
{
    const QByteArray sheet = TypedResultFormula(0, 0, 0x01, 1) + TypedResultFormula(0, 1, 0x01, 0) +
                             TypedResultFormula(0, 2, 0x02, 0x2A) + TypedResultFormula(0, 3, 0x02, 0x07) +
                             TypedResultFormula(0, 4, 0x03, 0) + TypedResultFormula(0, 5, 0x02, 0x2B) +
                             Record(0x0205, Cell(1, 0, 0) + U8(0x17) + U8(1)) +
                             Record(0x0205, Cell(1, 1, 0) + U8(1) + U8(0));
    const auto read = Read(Stream(kBiff8, {}, sheet));
    QVERIFY(read);
    QCOMPARE(Text(read.Value(), 1, 1), QStringLiteral("TRUE"));
    QCOMPARE(Text(read.Value(), 1, 2), QStringLiteral("FALSE"));
    QCOMPARE(Text(read.Value(), 1, 3), QStringLiteral("#N/A"));
    QCOMPARE(Text(read.Value(), 1, 4), QStringLiteral("#DIV/0!"));
    QVERIFY(read.Value().cells.Cell(1, 5).IsEmpty());
    QCOMPARE(Text(read.Value(), 1, 6), QStringLiteral("#GETTING_DATA"));
    QCOMPARE(read.Value().cells.Cell(2, 1).kind, CellValue::Kind::Error);
    QCOMPARE(Text(read.Value(), 2, 1), QStringLiteral("#REF!"));
    QCOMPARE(Text(read.Value(), 2, 2), QStringLiteral("TRUE"));
}

void TestXlsReader::shouldSkipChartsEmbeddedInTheSheet()
{
    // A second chart is nested inside the first, so the reader must count depth. If it stopped
    // skipping at the first EOF, it would take the second for the end of the sheet and lose the 8
    // that follows. The 99 would land in the first cell if chart records were read as cells.
    const QByteArray chart = Bof(kBiff8, 0x0020) + Number(0, 0, 99) + Bof(kBiff8, 0x0020) + Eof() + Eof();
    const QByteArray sheet = Number(0, 1, 7) + chart + Number(0, 2, 8);
    const auto read = Read(Stream(kBiff8, {}, sheet));
    QVERIFY(read);
    QVERIFY(read.Value().cells.Cell(1, 1).IsEmpty());
    QCOMPARE(Text(read.Value(), 1, 2), QStringLiteral("7"));
    QCOMPARE(Text(read.Value(), 1, 3), QStringLiteral("8"));
}

// Such a sheet is a successful read with a name and no cells, not a refusal. The NUMBER record in
// each stream makes sure the emptiness comes from the kind of sheet and not from an empty stream.
void TestXlsReader::shouldReadChartOrMacroSheetFirstAsEmpty()
{
    for (const quint8 type : {quint8(0x01), quint8(0x02), quint8(0x06)}) {
        const auto read = Read(Stream(kBiff8, {}, Number(0, 0, 1), "Chart1", type));
        QVERIFY(read);
        QCOMPARE(read.Value().cells.CellCount(), std::size_t(0));
        QCOMPARE(read.Value().name, QStringLiteral("Chart1"));
    }
}

void TestXlsReader::shouldListEverySheetAndReadTheOneChosen()
{
    // Two worksheets, then a hidden one whose name is cut short.
    const auto name = [](const QByteArray &text) { return U8(quint8(text.size())) + U8(0) + text; };
    const QByteArray head = Bof(kBiff8, 0x0005);
    const QByteArray first = Bof(kBiff8, 0x0010) + Number(0, 0, 1) + Eof();
    const QByteArray second = Bof(kBiff8, 0x0010) + Number(0, 0, 2) + Eof();
    // Announces 40 characters but holds 3. The damaged name does not refuse the workbook; the
    // sheet is listed by its position as "Sheet3".
    const QByteArray cutName = U8(40) + U8(0) + "Old";
    // Three list entries of 4 + 6 bytes plus their names, then the EOF: 30 + 7 + 9 + 5 + 4 = 55.
    // The first sheet therefore starts at 75 and, being 42 bytes long, puts the second at 117.
    const qsizetype listSize = 3 * 10 + name("Cover").size() + name("Members").size() + cutName.size() + 4;
    const auto firstAt = quint32(head.size() + listSize);
    const auto secondAt = quint32(firstAt + first.size());
    const QByteArray stream = head + Record(0x0085, U32(firstAt) + U8(0) + U8(0) + name("Cover")) +
                              Record(0x0085, U32(secondAt) + U8(0) + U8(0) + name("Members")) +
                              Record(0x0085, U32(secondAt) + U8(1) + U8(0) + cutName) + Eof() + first + second;
    // An empty choice takes the first sheet, otherwise a name or a number counted from 1 is
    // accepted, while the reported index counts from 0. The sheets hold 1 and 2 so that the value
    // shows which one was read.
    for (const auto &[choice, index, value] :
         {std::tuple{QString(), 0, 1.0}, std::tuple{QStringLiteral("Members"), 1, 2.0},
          std::tuple{QStringLiteral("2"), 1, 2.0}}) {
        auto read = ReadXlsWorkbookSheet(stream.constData(), std::size_t(stream.size()), choice);
        QVERIFY2(read, read ? "" : qPrintable(read.Error().message));
        read.Value().cells.Finish();
        QCOMPARE(read.Value().sheets.size(), 3);
        QCOMPARE(read.Value().sheets[1].name, QStringLiteral("Members"));
        QVERIFY(!read.Value().sheets[1].hidden);
        QCOMPARE(read.Value().sheets[2].name, QStringLiteral("Sheet3"));
        QVERIFY(read.Value().sheets[2].hidden);
        QCOMPARE(read.Value().index, qsizetype(index));
        QCOMPARE(read.Value().cells.Cell(1, 1).number, value);
    }
    // One past the three listed sheets: a wrong choice has its own error and does not fall back to
    // the first sheet.
    const auto refused = ReadXlsWorkbookSheet(stream.constData(), std::size_t(stream.size()), QStringLiteral("4"));
    QVERIFY(!refused);
    QCOMPARE(refused.Error().code, SheetError::Code::NoSuchSheet);
}

void TestXlsReader::shouldIgnoreUnknownErrorCode()
{
    // A value the reader does not know is no damage: the cell stays empty.
    const QByteArray sst = Record(0x00FC, U32(1) + U32(1) + U16(1) + U8(0) + "s");
    // The intact cell after the unknown code shows that reading goes on, and the count of 1 that
    // the unknown one was not stored.
    const QByteArray sheet = Record(0x0205, Cell(0, 2, 0) + U8(0x99) + U8(1)) + LabelSst(1, 0, 0);
    const auto read = Read(Stream(kBiff8, sst, sheet));
    QVERIFY(read);
    QCOMPARE(read.Value().cells.CellCount(), std::size_t(1));
    QCOMPARE(Text(read.Value(), 2, 1), QStringLiteral("s"));
}

// Each row pairs a stream with the error it must give. Old versions, encryption and foreign data
// have codes of their own, so that Corrupt is left for workbooks that are really damaged.
void TestXlsReader::shouldRefuseBrokenStreams_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("code");
    const int corrupt = int(SheetError::Code::Corrupt);
    const QByteArray good = Stream(kBiff8, {}, Number(0, 0, 1));

    QTest::newRow("BIFF2") << Record(0x0009, U16(2) + U16(0x10)) + Eof() << int(SheetError::Code::Unsupported);
    // This row and the next have the same payload, so only the record id can tell the reader the
    // version.
    QTest::newRow("BIFF3") << Record(0x0209, U16(0) + U16(0x10) + U16(0)) << int(SheetError::Code::Unsupported);
    QTest::newRow("BIFF4") << Record(0x0409, U16(0) + U16(0x10) + U16(0)) << int(SheetError::Code::Unsupported);
    QTest::newRow("not a record stream") << QByteArray("just some text, not a workbook")
                                         << int(SheetError::Code::NotAWorkbook);
    QTest::newRow("FILEPASS") << Stream(kBiff8, Record(0x002F, U16(1) + QByteArray(52, '\0')), {})
                              << int(SheetError::Code::Encrypted);
    // Takes off the 4-byte EOF and the last 2 bytes of the NUMBER value.
    QTest::newRow("cut inside the sheet") << good.left(good.size() - 6) << corrupt;
    // The BOF takes 20 bytes, so 30 ends the stream inside the list entry, just before the sheet
    // name.
    QTest::newRow("cut inside the globals") << good.left(30) << corrupt;
    QTest::newRow("no sheet listed") << Bof(kBiff8, 0x0005) + Eof() << corrupt;

    // A damaged sheet is refused, never read in part.
    const QByteArray sst = Record(0x00FC, U32(1) + U32(1) + U16(1) + U8(0) + "s");
    // An intact cell goes before each damaged one and another after it, so a reader that merely
    // skipped the damage would return a plausible sheet and fail the test.
    const QByteArray before = LabelSst(0, 0, 0);
    const QByteArray after = Number(5, 0, 1);
    // In each case the record header is sound and the walk could go on; the damage is in the
    // content. The table holds one string, so index 1 is the first invalid one, and 0xFFFFFFFF
    // catches a check that overflows when adding to the index.
    const QList<std::pair<const char *, QByteArray>> damagedCells = {
        {"shared-string index past the table", LabelSst(0, 1, 1)},
        {"shared-string index far past the table", LabelSst(0, 1, 0xFFFFFFFF)},
        {"NUMBER without its value", Record(0x0203, Cell(0, 3, 0))},
        {"MULRK without cells", Record(0x00BD, U16(0) + U8(4))},
        {"LABEL shorter than it says", Record(0x0204, Cell(0, 4, 0) + U16(50) + U8(0) + "x")},
        {"FORMULA without a result", Record(0x0006, Cell(0, 5, 0) + U16(0))},
        {"a record of no known kind", Record(0x7A31, U16(0))},
    };
    for (const auto &[name, cell] : damagedCells)
        QTest::newRow(name) << Stream(kBiff8, sst, before + cell + after) << corrupt;
    QByteArray noEof = Stream(kBiff8, sst, before + after);
    noEof.chop(Eof().size());
    QTest::newRow("sheet without its end record") << noEof << corrupt;
    // The second string announces 30 characters and has 3. The only cell uses the first, intact
    // string, yet the file must still be refused.
    QTest::newRow("shared string cut off")
        << Stream(kBiff8, Record(0x00FC, U32(2) + U32(2) + U16(1) + U8(0) + "s" + U16(30) + U8(0) + "cut"), before)
        << corrupt;

    QByteArray pastEnd = good;
    // 85 00 is the id of the sheet list entry as stored, and 4 bytes on, past the header, lies the
    // sheet offset. The search takes the first match, so nothing before the entry may contain
    // these two bytes.
    pastEnd.replace(pastEnd.indexOf(QByteArray::fromHex("8500")) + 4, 4, U32(0x00FFFFFF));
    QTest::newRow("sheet offset past the stream") << pastEnd << corrupt;
    QByteArray wrongPlace = good;
    const qsizetype offsetAt = wrongPlace.indexOf(QByteArray::fromHex("8500")) + 4;
    // Moves the offset from 42 to 44, into the middle of the BOF header, where the size field
    // would be read as a record id.
    wrongPlace.replace(offsetAt, 4, U32(qFromLittleEndian<quint32>(wrongPlace.constData() + offsetAt) + 2));
    QTest::newRow("sheet offset inside a record") << wrongPlace << corrupt;
}

void TestXlsReader::shouldRefuseBrokenStreams()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, code);
    const auto read = Read(stream);
    QVERIFY(!read);
    // Compared by name so that a failure prints readable codes instead of numbers.
    QCOMPARE(SheetErrorCodeName(read.Error().code), SheetErrorCodeName(SheetError::Code(code)));
    QVERIFY(!read.Error().message.isEmpty());
}

// The first sheet is named even when it is hidden, and the BIFF5 name holds a letter outside
// ASCII, so its code page matters.
void TestXlsReader::shouldNameTheFirstSheetOfRealWorkbooks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("hidden first sheet") << QStringLiteral("xlwt_hidden_first_sheet.xls") << QStringLiteral("Hidden");
    QTest::newRow("BIFF5 in code page 1252") << QStringLiteral("gnumeric_biff5.xls") << QStringLiteral("Blätter");
    QTest::newRow("LibreOffice") << QStringLiteral("lo_formulas.xls") << QStringLiteral("Formulas");
}

void TestXlsReader::shouldNameTheFirstSheetOfRealWorkbooks()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    // Goes through Workbook::Open with a file on disk, where the other tests hand a bare record
    // stream to the reader.
    const auto opened = Workbook::Open(QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/xls/") + file);
    QVERIFY2(opened, qPrintable(opened ? QString() : opened.Error().message));
    QCOMPARE(opened.Value()->SheetName(), name);
}

QTEST_GUILESS_MAIN(TestXlsReader)
#include "tst_xlsreader.moc"
