/*
 * Fixes how ConvertDate turns a typed date into eight digits, year then month then day, or into an
 * empty string when the text is no real date. A single table feeds the single test: first the
 * spellings that convert, then those that must give nothing. Several rows come in pairs on both
 * sides of a rule, so a change to one usually calls for a look at its neighbour.
 */
#include <QTest>

#include "vcard/dateconversion.h"

class TestDateConversion : public QObject {
    Q_OBJECT

private slots:
    void shouldGiveEightDigitsOrNothing_data();
    void shouldGiveEightDigitsOrNothing();
};

void TestDateConversion::shouldGiveEightDigitsOrNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("month first") << "3/14/1985"
                                 << "19850314";
    QTest::newRow("two-digit month and day") << "12/25/1980"
                                             << "19801225";
    QTest::newRow("day padded") << "12/5/1985"
                                << "19851205";
    QTest::newRow("month and day padded") << "1/2/2003"
                                          << "20030102";
    QTest::newRow("leading zeros kept") << "03/04/1985"
                                        << "19850304";
    // 14 cannot be a month, so the first part is taken as the day: 14/03 is 14 March.
    QTest::newRow("first part above 12: day first") << "14/03/1985"
                                                    << "19850314";
    // Either part could be the month here, and the first one wins: 5/6 is 6 May, not 5 June.
    QTest::newRow("both parts up to 12: month first") << "5/6/1985"
                                                      << "19850506";
    QTest::newRow("ISO with dashes") << "1985-03-14"
                                     << "19850314";
    QTest::newRow("ISO with slashes") << "1985/03/14"
                                      << "19850314";
    QTest::newRow("ISO unpadded") << "1985-3-4"
                                  << "19850304";
    QTest::newRow("ISO with time") << "1985-03-14T10:30:00"
                                   << "19850314";
    QTest::newRow("two-digit year 85") << "3/14/85"
                                       << "19850314";
    // The century turns between 29 and 30: 30 gives 1930, while 29 in the next row gives 2029.
    QTest::newRow("two-digit year 30") << "1/1/30"
                                       << "19300101";
    QTest::newRow("two-digit year 29") << "12/31/29"
                                       << "20291231";
    // Also proves the century: 2000 was a leap year but 1900 was not, so a reading as 1900 would
    // give an empty string.
    QTest::newRow("two-digit year 00") << "2/29/00"
                                       << "20000229";
    QTest::newRow("time after the date") << "3/14/1985 10:30:00 AM"
                                         << "19850314";
    QTest::newRow("surrounding spaces") << "  3/14/1985 "
                                        << "19850314";
    QTest::newRow("leap day") << "2/29/2024"
                              << "20240229";

    QTest::newRow("year alone") << "1985"
                                << "";
    QTest::newRow("both parts above 12") << "13/13/1985"
                                         << "";
    QTest::newRow("no 30 February") << "2/30/1985"
                                    << "";
    QTest::newRow("no 29 February in 1985") << "2/29/1985"
                                            << "";
    // 31 makes this day first, and April has only 30 days. The impossible date is refused, not
    // rolled over to 1 May.
    QTest::newRow("day first impossible day") << "31/04/1985"
                                              << "";
    QTest::newRow("month 0") << "0/10/1985"
                             << "";
    // With the year in front, the middle part is the month; 13 is not retried as a day.
    QTest::newRow("ISO month 13") << "1985-13-01"
                                  << "";
    // Both separators have to be the same character.
    QTest::newRow("ISO mixed separators") << "1985-03/14"
                                          << "";
    QTest::newRow("year 0") << "0000-01-01"
                            << "";
    // A year has two or four digits; 985 is neither and is not padded.
    QTest::newRow("three-digit year") << "3/14/985"
                                      << "";
    QTest::newRow("two parts") << "3/14"
                               << "";
    QTest::newRow("text") << "birthday"
                          << "";
    // A time after a space is accepted further up, but a letter joined to the year is not.
    QTest::newRow("text after the date") << "3/14/1985x"
                                         << "";
    QTest::newRow("text before the date") << "on 3/14/1985"
                                          << "";
    QTest::newRow("line break in the date") << "3/14\n/1985"
                                            << "";
    // These are Arabic-Indic digits for 3/14/1985. A check that takes any Unicode digit would let
    // them through; only ASCII digits may convert.
    QTest::newRow("other scripts' digits") << QString::fromUtf8("٣/١٤/١٩٨٥") << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDateConversion::shouldGiveEightDigitsOrNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ConvertDate(text), expected);
}

QTEST_GUILESS_MAIN(TestDateConversion)
#include "tst_dateconversion.moc"
