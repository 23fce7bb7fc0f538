// The small rules of the .xlsx reader that fixtures reach only in part:
// relationship targets, "_xHHHH_" escapes and ISO-8601 cell dates.
#include <optional>

#include <QTest>

#include "sheet/isodate.h"
#include "sheet/xlsx/xlsxescapes.h"
#include "sheet/xlsx/xlsxrelationships.h"

// Feeds strings straight to three functions, a target resolver, an escape decoder and a date
// parser, and compares what comes back with tables of expected results. Qt Test calls the slot
// ending in _data to fill a table, then runs the slot of the same name without that ending once
// for each row, so a new case is just a new row. The column names and types in addColumn must
// match the QFETCH calls of the partner slot. Rows share no state, and a failing row does not stop
// the ones after it.
class TestXlsxParts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shouldResolveTargetsInsideThePackage_data();
    void shouldResolveTargetsInsideThePackage();
    void shouldDecodeEscapes_data();
    void shouldDecodeEscapes();
    void shouldTurnIsoDatesIntoSerials_data();
    void shouldTurnIsoDatesIntoSerials();
};

void TestXlsxParts::shouldResolveTargetsInsideThePackage_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    // A relative target starts from the folder of the source part: xl/workbook.xml gives xl/, and
    // the target is joined to that.
    QTest::newRow("relative") << "xl/workbook.xml"
                              << "worksheets/sheet1.xml"
                              << "xl/worksheets/sheet1.xml";
    QTest::newRow("absolute") << "xl/workbook.xml"
                              << "/xl/worksheets/sheet1.xml"
                              << "xl/worksheets/sheet1.xml";
    // An empty source stands for the package itself, so no folder is put before the target.
    QTest::newRow("package root") << ""
                                  << "xl/workbook.xml"
                                  << "xl/workbook.xml";
    QTest::newRow("parent folder") << "xl/workbook.xml"
                                   << "../wtf/sheet.xml"
                                   << "wtf/sheet.xml";
    QTest::newRow("dot and backslash") << "xl/workbook.xml"
                                       << ".\\worksheets\\sheet1.xml"
                                       << "xl/worksheets/sheet1.xml";
    QTest::newRow("percent escape") << "xl/workbook.xml"
                                    << "worksheets/My%20Sheet.xml"
                                    << "xl/worksheets/My Sheet.xml";
    // zz is not a pair of hex digits, so the percent sign stays as written and the rest of the
    // path still resolves.
    QTest::newRow("bad percent kept") << "xl/workbook.xml"
                                      << "a%zz.xml"
                                      << "xl/a%zz.xml";
    // The first ".." removes xl and the other two find nothing left to remove. They are dropped,
    // which leaves a name inside the package.
    QTest::newRow("cannot climb out") << "xl/workbook.xml"
                                      << "../../../etc/passwd"
                                      << "etc/passwd";
}

void TestXlsxParts::shouldResolveTargetsInsideThePackage()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(ResolveXlsxTarget(source.toStdString(), target.toStdString())), expected);
}

void TestXlsxParts::shouldDecodeEscapes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("upper-case hex") << "a_x000D_b"
                                    << "a\rb";
    QTest::newRow("lower-case hex") << "a_x000d_b"
                                    << "a\rb";
    // _x005F_ gives the underscore itself, and decoding must go on behind it without rereading its
    // own output: a second pass would turn the result into a carriage return.
    QTest::newRow("escaped underscore") << "_x005F_x000D_"
                                        << "_x000D_";
    // An escape holds one UTF-16 unit, so D83D and DE00 must end up side by side to form U+1F600.
    QTest::newRow("surrogate pair") << "_xD83D__xDE00_" << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("not hex") << "_x00G1_"
                             << "_x00G1_";
    QTest::newRow("unterminated") << "tail _x000D"
                                  << "tail _x000D";
    // The first underscore starts no escape and is kept; the search has to resume at the very next
    // character to find _x0041_.
    QTest::newRow("after an underscore") << "__x0041_"
                                         << "_A";
    QTest::newRow("no escape") << "plain_text"
                               << "plain_text";
}

void TestXlsxParts::shouldDecodeEscapes()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(XlsxTextToString(stored.toStdString()), shown);
}

void TestXlsxParts::shouldTurnIsoDatesIntoSerials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("serial");
    // Serials count days and hold the time as a fraction: 36610 of 86400 seconds is about 0.42373.
    const double tenPast10 = (10 * 3600 + 10 * 60 + 10) / 86400.0;
    QTest::newRow("date") << "2021-01-01" << true << 44197.0;
    QTest::newRow("date and time") << "2021-01-01T10:10:10" << true << 44197.0 + tenPast10;
    QTest::newRow("milliseconds and Z") << "2014-02-14T08:27:48.765Z" << true
                                        << 41684.0 + (8 * 3600 + 27 * 60 + 48.765) / 86400.0;
    // The serial is that of the written 10:10:10, not of 08:10:10 UTC.
    QTest::newRow("offset ignored") << "2021-01-01T10:10:10+02:00" << true << 44197.0 + tenPast10;
    QTest::newRow("time only") << "10:10:10" << true << tenPast10;
    QTest::newRow("first day") << "1900-01-01" << true << 1.0;
    // The count includes a 29 February 1900 that never existed, so 28 February is 59, 1 March is
    // 61 and no real date gets 60.
    QTest::newRow("before the phantom leap day") << "1900-02-28" << true << 59.0;
    QTest::newRow("after the phantom leap day") << "1900-03-01" << true << 61.0;
    QTest::newRow("month 13") << "2021-13-01" << false << 0.0;
    QTest::newRow("month 0") << "2021-00-10" << false << 0.0;
    QTest::newRow("day 0") << "2021-01-00" << false << 0.0;
    QTest::newRow("29 February of a leap year") << "2024-02-29" << true << 45351.0;
    // A century year is a leap year only when 400 divides it: 2000 is one, 2100 is not.
    QTest::newRow("29 February of a leap century") << "2000-02-29" << true << 36585.0;
    QTest::newRow("29 February of a common year") << "2023-02-29" << false << 0.0;
    QTest::newRow("29 February of a common century") << "2100-02-29" << false << 0.0;
    QTest::newRow("the phantom leap day written out") << "1900-02-29" << false << 0.0;
    QTest::newRow("30 February") << "2024-02-30" << false << 0.0;
    QTest::newRow("31 February") << "2021-02-31" << false << 0.0;
    QTest::newRow("31 February with a time") << "2021-02-31T10:10:10" << false << 0.0;
    QTest::newRow("31 April") << "2021-04-31" << false << 0.0;
    QTest::newRow("31 June") << "2021-06-31" << false << 0.0;
    QTest::newRow("31 September") << "2021-09-31" << false << 0.0;
    QTest::newRow("31 November") << "2021-11-31" << false << 0.0;
    // The last day April does have, 119 days after 1 January: 44197 + 119 = 44316.
    QTest::newRow("30 April") << "2021-04-30" << true << 44316.0;
    QTest::newRow("31 December") << "2021-12-31" << true << 44561.0;
    QTest::newRow("words") << "yesterday" << false << 0.0;
    QTest::newRow("trailing junk") << "2021-01-01x" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestXlsxParts::shouldTurnIsoDatesIntoSerials()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, serial);
    const std::optional<double> parsed = IsoDateTimeToSerial(text.toStdString());
    QCOMPARE(parsed.has_value(), valid);
    // QCOMPARE leaves the slot on a mismatch, so parsed holds a value here. The tolerance is about
    // 0.09 ms, fine enough to show a lost millisecond and wide enough for rounding.
    if (valid)
        QVERIFY2(qAbs(*parsed - serial) < 1e-9, qPrintable(QString::number(*parsed, 'f', 12)));
}

QTEST_GUILESS_MAIN(TestXlsxParts)
#include "tst_xlsxparts.moc"
