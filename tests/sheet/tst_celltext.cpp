/*
 * Checks the texts that cell values turn into, the recognition of date formats by id and code, and
 * the store that holds a sheet's cells. Two tests are table-driven: a slot ending in _data fills
 * rows that the slot of the same name then fetches one at a time. The store tests add cells, call
 * Finish() and only then look them up by position. Pooled strings are read back through the index
 * that adding them returned, and that works before Finish() too.
 */
#include "sheet/cellstore.h"
#include "sheet/numberformat.h"
#include "sheet/varianttotext.h"

#include <QTest>

namespace {
CellValue Number(double v)
{
    return CellValue{CellValue::Kind::Number, v, {}};
}
// The value is a serial day number: whole days, with 1 for 1/1/1900, plus the time of day as a
// fraction.
CellValue Date(double v)
{
    return CellValue{CellValue::Kind::DateTime, v, {}};
}
} // namespace

class TestCellText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void variantToText_data();
    void variantToText();
    void numbersIgnoreTheNumericLocale();
    void dateTimeFormats_data();
    void dateTimeFormats();
    void storeReadsBackInAnyInsertionOrder();
    void storeIgnoresCellsOutsideTheSheet();
    void storeKeepsTheLaterOfTwoCellsAtOnePlace();
    void storePoolsTextsFromUtf8AsTheyAre();
    void storeKeepsLoneSurrogatesBesideOtherTexts();
};

void TestCellText::variantToText_data()
{
    QTest::addColumn<CellValue>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << CellValue{} << "";
    QTest::newRow("spaces stay") << CellValue{CellValue::Kind::Text, 0, QStringLiteral("  ")} << "  ";
    QTest::newRow("phone number") << Number(4155551234.0) << "4155551234";
    QTest::newRow("fraction") << Number(1234.5) << "1234.5";
    // The sum is 0.30000000000000004 as a double; rounding to 15 significant digits leaves 0.3.
    QTest::newRow("binary rounding") << Number(0.1 + 0.2) << "0.3";
    // Plain notation ends at fifteen integer digits: 999999999999999 is written out, while one
    // more takes an exponent.
    QTest::newRow("large") << Number(1e15) << "1E+15";
    QTest::newRow("just below large") << Number(999999999999999.0) << "999999999999999";
    QTest::newRow("small") << Number(0.00001) << "1E-05";
    QTest::newRow("negative") << Number(-42.25) << "-42.25";
    // The sign of a zero is dropped.
    QTest::newRow("negative zero") << Number(-0.0) << "0";
    QTest::newRow("sixteen digits rounded") << Number(1234567890123456.0) << "1.23456789012346E+15";
    QTest::newRow("true") << CellValue{CellValue::Kind::Boolean, 1, {}} << "TRUE";
    QTest::newRow("false") << CellValue{CellValue::Kind::Boolean, 0, {}} << "FALSE";
    QTest::newRow("error") << CellValue{CellValue::Kind::Error, 0, QStringLiteral("#DIV/0!")} << "#DIV/0!";
    QTest::newRow("date") << Date(31120) << "3/14/1985";
    QTest::newRow("first day") << Date(1) << "1/1/1900";
    // Serial 60 is a 29 February 1900 that no calendar had. It is shown all the same, so 59 is
    // 2/28 and 61 is 3/1.
    QTest::newRow("phantom leap day") << Date(60) << "2/29/1900";
    QTest::newRow("day after phantom") << Date(61) << "3/1/1900";
    QTest::newRow("day before phantom") << Date(59) << "2/28/1900";
    // Below 1 there is no day to show, only the time: 0.5732638888888889 of 86400 seconds is
    // 49530, which is 13:45:30.
    QTest::newRow("time only") << Date(0.5732638888888889) << "1:45:30 PM";
    QTest::newRow("midnight only") << Date(0) << "12:00:00 AM";
    QTest::newRow("noon") << Date(0.5) << "12:00:00 PM";
    QTest::newRow("date and time") << Date(31120.4375) << "3/14/1985 10:30:00 AM";
    // The fraction is less than a millisecond short of midnight, so it rounds up to the next day
    // and no time is shown.
    QTest::newRow("rounds to next day") << Date(31120.999999999) << "3/15/1985";
    // Day 0 of the 1904 date system is serial 1462 in the 1900 system.
    QTest::newRow("1904 epoch shifted") << Date(1462) << "1/1/1904";
    QTest::newRow("leap day 2000") << Date(36585) << "2/29/2000";
    QTest::newRow("last showable day") << Date(2958465) << "12/31/9999";
    // Serials outside 0 to 2958465 have no date to show and fall back to the number's text.
    QTest::newRow("negative date stays a number") << Date(-1) << "-1";
    QTest::newRow("past year 9999 stays a number") << Date(2958466) << "2958466";
}

void TestCellText::variantToText()
{
    QFETCH(CellValue, value);
    QFETCH(QString, text);
    QCOMPARE(VariantToText(value), text);
}

void TestCellText::numbersIgnoreTheNumericLocale()
{
    const char *previous = setlocale(LC_NUMERIC, nullptr);
    // The returned text may be overwritten by the next setlocale call, so it is copied before the
    // loop changes the locale.
    const std::string saved = previous ? previous : "C";
    // Any comma-decimal locale the machine has; the C locale proves nothing
    // but also cannot hurt.
    for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"}) {
        if (setlocale(LC_NUMERIC, name))
            break;
    }
    const QString text = VariantToText(Number(1234.5));
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the changed locale to the tests that follow.
    setlocale(LC_NUMERIC, saved.c_str());
    QCOMPARE(text, QStringLiteral("1234.5"));
}

void TestCellText::dateTimeFormats_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("isDate");
    QTest::newRow("general") << 0 << "" << false;
    // With an empty code the id alone has to decide.
    QTest::newRow("builtin 0.00") << 2 << "" << false;
    QTest::newRow("builtin m/d/yy") << 14 << "" << true;
    QTest::newRow("builtin h:mm") << 20 << "" << true;
    QTest::newRow("builtin mm:ss") << 45 << "" << true;
    QTest::newRow("builtin text") << 49 << "" << false;
    QTest::newRow("custom iso") << 164 << "yyyy-mm-dd" << true;
    QTest::newRow("custom upper") << 165 << "DD/MM/YYYY" << true;
    QTest::newRow("custom time") << 166 << "hh:mm:ss AM/PM" << true;
    QTest::newRow("elapsed hours and minutes") << 167 << "[h]:mm" << true;
    // An elapsed count with nothing beside it is a plain number, unlike [h]:mm above.
    QTest::newRow("bare elapsed count") << 167 << "[HH]" << false;
    QTest::newRow("one-letter day code") << 167 << "D" << true;
    QTest::newRow("locale tag and date") << 168 << "[$-409]mmmm d, yyyy;@" << true;
    QTest::newRow("currency with locale tag") << 169 << "[$\u20AC-2] #,##0.00" << false;
    // The d in [Red] belongs to a colour name and is no day code.
    QTest::newRow("colour") << 170 << "[Red]0.00" << false;
    // Quoted letters are literal text, so the d and y of "days" do not make a date; a backslash
    // does the same for the h below.
    QTest::newRow("quoted letters") << 171 << "0 \"days\"" << false;
    QTest::newRow("escaped letter") << 172 << "0\\h" << false;
    QTest::newRow("padding") << 173 << "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)" << false;
    QTest::newRow("scientific") << 174 << "0.00E+00" << false;
    QTest::newRow("General as code") << 175 << "General" << false;
    QTest::newRow("text") << 176 << "@" << false;
}

void TestCellText::dateTimeFormats()
{
    QFETCH(int, id);
    QFETCH(QString, code);
    QFETCH(bool, isDate);
    QCOMPARE(IsDateTimeFormat(id, code), isDate);
}

void TestCellText::storeReadsBackInAnyInsertionOrder()
{
    CellStore store;
    const auto shared = store.AddString(QStringLiteral("shared"));
    // The cells go in out of order on purpose: the walk at the end must still give them row by row
    // and, within a row, by column.
    store.AddNumber(3, 2, 7);
    store.AddPooledText(1, 5, shared);
    store.AddText(1, 1, QStringLiteral("A1"));
    store.AddBoolean(2, 16384, true);
    store.AddError(1048576, 1, QStringLiteral("#N/A"));
    store.Finish();

    // The pooled string counts once, through the cell that refers to it.
    QCOMPARE(store.CellCount(), std::size_t(5));
    QCOMPARE(VariantToText(store.Cell(1, 1)), QStringLiteral("A1"));
    QCOMPARE(VariantToText(store.Cell(1, 5)), QStringLiteral("shared"));
    QCOMPARE(VariantToText(store.Cell(2, 16384)), QStringLiteral("TRUE"));
    QCOMPARE(VariantToText(store.Cell(3, 2)), QStringLiteral("7"));
    QCOMPARE(VariantToText(store.Cell(1048576, 1)), QStringLiteral("#N/A"));
    // Empty places are a gap inside a filled row, a position outside the sheet and a row without
    // cells.
    QVERIFY(store.Cell(1, 2).IsEmpty());
    QVERIFY(store.Cell(0, 0).IsEmpty());
    QVERIFY(store.Cell(4, 1).IsEmpty());
    // The last row and last column are found separately and here come from different cells: the
    // error in row 1048576 and the Boolean in column 16384.
    QCOMPARE(store.LastRow(), 1048576u);
    QCOMPARE(store.LastColumn(), 16384u);

    QList<QPair<quint32, quint32>> order;
    store.ForEachCell([&](std::uint32_t row, std::uint32_t col, const CellValue &) { order.append({row, col}); });
    const QList<QPair<quint32, quint32>> expected{{1, 1}, {1, 5}, {2, 16384}, {3, 2}, {1048576, 1}};
    QCOMPARE(order, expected);
}

void TestCellText::storeIgnoresCellsOutsideTheSheet()
{
    CellStore store;
    // Rows and columns count from 1, so 0 is outside, as are 1048577 and 16385, one past the last
    // row and column. Such cells are dropped without an error.
    store.AddText(0, 1, QStringLiteral("row 0"));
    store.AddText(1, 0, QStringLiteral("col 0"));
    store.AddNumber(1048577, 1, 1);
    store.AddNumber(1, 16385, 1);
    store.AddPooledText(1, 1, 99); // no such pooled string
    store.Finish();
    QCOMPARE(store.CellCount(), std::size_t(0));
    QVERIFY(store.Cell(1048577, 1).IsEmpty());
}

void TestCellText::storeKeepsTheLaterOfTwoCellsAtOnePlace()
{
    CellStore store;
    store.AddNumber(2, 2, 1);
    // This cell stands between the two at (2, 2) and sorts before them, so putting cells in order
    // must not lose which of the two came later.
    store.AddNumber(1, 1, 1);
    store.AddText(2, 2, QStringLiteral("later"));
    store.Finish();
    QCOMPARE(store.CellCount(), std::size_t(2));
    QCOMPARE(VariantToText(store.Cell(2, 2)), QStringLiteral("later"));
}

void TestCellText::storePoolsTextsFromUtf8AsTheyAre()
{
    CellStore store;
    // A leading byte-order mark is text here, not a marker; an empty string
    // between two others keeps its place; a broken sequence becomes U+FFFD.
    const auto bom = store.AddUtf8String("\xEF\xBB\xBF"
                                         "kept");
    const auto empty = store.AddUtf8String("");
    const auto wide = store.AddUtf8String("Zo\xC3\xAB \xF0\x9F\x8D\xA3");
    // C3 opens a two-byte sequence that the end of the text cuts off.
    const auto broken = store.AddUtf8String("a\xC3");
    QCOMPARE(store.StringAt(bom), QStringLiteral("\uFEFFkept"));
    QVERIFY(store.StringIsEmpty(empty));
    QVERIFY(!store.StringIsEmpty(wide));
    QCOMPARE(store.StringAt(wide), QStringLiteral("Zo\u00EB \U0001F363"));
    QCOMPARE(store.StringAt(broken), QStringLiteral("a\uFFFD"));
    store.AddPooledText(1, 1, wide);
    // The pool holds texts only; the call that adds the cell decides whether it is a text or an
    // error.
    store.AddPooledError(1, 2, store.AddUtf8String("#N/A"));
    store.Finish();
    QCOMPARE(store.Cell(1, 1).text, QStringLiteral("Zo\u00EB \U0001F363"));
    QCOMPARE(store.Cell(1, 2).kind, CellValue::Kind::Error);
    QCOMPARE(VariantToText(store.Cell(1, 2)), QStringLiteral("#N/A"));
}

void TestCellText::storeKeepsLoneSurrogatesBesideOtherTexts()
{
    // A text from a binary workbook may hold a surrogate without its pair;
    // it comes back as it went in, and so do the texts around it.
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC01);
    const QString pair = QStringLiteral("\U0001F363 ok");
    CellStore store;
    const auto before = store.AddUtf8String("\xEF\xBB\xBF"
                                            "mark");
    // A lone surrogate has no valid UTF-8 form, so this text cannot pass through UTF-8 and come
    // back unchanged.
    const auto surrogate = store.AddString(lone);
    const auto paired = store.AddString(pair);
    const auto after = store.AddUtf8String("Zo\xC3\xAB");
    const auto broken = store.AddUtf8String("\xEF\xBB\xBF\xFF");
    // Compared only after all five texts are in, so a later one that disturbed an earlier one
    // would show.
    QCOMPARE(store.StringAt(surrogate), lone);
    QCOMPARE(store.StringAt(paired), pair);
    QCOMPARE(store.StringAt(before), QStringLiteral("\uFEFFmark"));
    QCOMPARE(store.StringAt(after), QStringLiteral("Zo\u00EB"));
    QCOMPARE(store.StringAt(broken), QStringLiteral("\uFEFF\uFFFD"));
}

// No GUI application is created, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCellText)
#include "tst_celltext.moc"
