// The typed values of OpenDocument cells that fixtures reach only in part:
// ISO durations of time cells, numbers and booleans as attributes hold them.
#include <optional>

#include <QTest>

#include "sheet/ods/odsvalues.h"

// The parsers return an empty optional for text they refuse, so a refusal cannot be confused with
// a real zero or false.
class TestOdsValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shouldReadDurationsAsDays_data();
    void shouldReadDurationsAsDays();
    void shouldReadNumbersAndBooleans();
};

// Expected values are in seconds because they are easier to check by hand; the test converts the
// days it gets back.
void TestOdsValues::shouldReadDurationsAsDays_data()
{
    QTest::addColumn<QString>("duration");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("seconds");
    QTest::newRow("hours minutes seconds") << "PT10H10M10S" << true << 36610.0;
    QTest::newRow("fractional seconds") << "PT10H10M10.123456S" << true << 36610.123456;
    // Hours may exceed 24 and carry into days: 288 hours are 12 days.
    QTest::newRow("padded, past a day") << "PT288H00M00S" << true << 288.0 * 3600;
    // One day and two hours: 86400 + 7200 = 93600 seconds.
    QTest::newRow("days part") << "P1DT2H" << true << 93600.0;
    QTest::newRow("days only") << "P3D" << true << 3.0 * 86400;
    // Years and months are accepted when they are zero, since they then add nothing; the rows
    // below refuse them with any other count.
    QTest::newRow("zero years and months") << "P0Y0M0DT1H" << true << 3600.0;
    // The leading minus covers the whole duration: -(3600 + 1800) = -5400.
    QTest::newRow("negative") << "-PT1H30M" << true << -5400.0;
    QTest::newRow("surrounding white space") << " PT1S\n" << true << 1.0;
    QTest::newRow("years have no fixed length") << "P1Y" << false << 0.0;
    QTest::newRow("months have no fixed length") << "P2M" << false << 0.0;
    // Hours are valid only after the T that separates the date part from the time part.
    QTest::newRow("hours before T") << "P1H" << false << 0.0;
    QTest::newRow("no designator") << "10:10:10" << false << 0.0;
    QTest::newRow("bare P") << "P" << false << 0.0;
    QTest::newRow("bare PT") << "PT" << false << 0.0;
    QTest::newRow("number without unit") << "PT5" << false << 0.0;
    QTest::newRow("unit without number") << "PTH" << false << 0.0;
    QTest::newRow("locale comma") << "PT1,5S" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestOdsValues::shouldReadDurationsAsDays()
{
    QFETCH(QString, duration);
    QFETCH(bool, valid);
    QFETCH(double, seconds);
    const QByteArray text = duration.toUtf8();
    // The view does not own its characters, so the UTF-8 bytes are kept in a named variable that
    // outlives the call.
    const std::optional<double> days = OdsDurationDays(std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(days.has_value(), valid);
    // Dividing by 86400 and multiplying back rounds in floating point, so the comparison allows a
    // millionth of a second.
    if (valid)
        QVERIFY2(qAbs(*days * 86400.0 - seconds) < 1e-6, qPrintable(QString::number(*days * 86400.0, 'g', 17)));
}

void TestOdsValues::shouldReadNumbersAndBooleans()
{
    QCOMPARE(OdsNumber("1234.5"), std::optional<double>(1234.5));
    QCOMPARE(OdsNumber("-1E-05"), std::optional<double>(-1e-5));
    QCOMPARE(OdsNumber(" +7 "), std::optional<double>(7));
    // Display texts in a German or French locale are not values.
    QCOMPARE(OdsNumber("11,11"), std::nullopt);
    QCOMPARE(OdsNumber("1 234"), std::nullopt);
    // Common C and C++ number parsers accept these two words, but a cell value must be a finite
    // number.
    QCOMPARE(OdsNumber("inf"), std::nullopt);
    QCOMPARE(OdsNumber("nan"), std::nullopt);
    QCOMPARE(OdsNumber(""), std::nullopt);

    QCOMPARE(OdsBoolean("true"), std::optional<bool>(true));
    QCOMPARE(OdsBoolean("false"), std::optional<bool>(false));
    QCOMPARE(OdsBoolean("0"), std::optional<bool>(false));
    // Only the lower-case English words and digits count, so a localized or capitalized display
    // text is refused.
    QCOMPARE(OdsBoolean("WAHR"), std::nullopt);
    QCOMPARE(OdsBoolean("TRUE"), std::nullopt);
}

QTEST_GUILESS_MAIN(TestOdsValues)
#include "tst_odsvalues.moc"
