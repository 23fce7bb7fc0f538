/*
 * Tests the reading of dates as people type them into sheets: numeric forms, ISO forms, month
 * names in several languages, and dates split over year, month and day columns. Each reading is
 * turned into a short text by Told, so one expected string covers a date, a date without a year,
 * the empty date and text that is no date. The order given to ReadDateText only settles what the
 * text leaves open, and the hint it returns tells what the text itself says about the order. The
 * current year is passed in as a constant, so the results do not change with the calendar.
 */
#include <QTest>

#include "contact/contactdates.h"
#include "contact/contactrecord.h"
#include "contact/datetext.h"

// Lets the enums travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(DateOrder)
Q_DECLARE_METATYPE(OrderHint)

class TestDateText : public QObject {
    Q_OBJECT

private slots:
    void shouldReadDatesAsSheetsWriteThem_data();
    void shouldReadDatesAsSheetsWriteThem();
    void shouldTellWhatANumericDateSaysOfItsOrder_data();
    void shouldTellWhatANumericDateSaysOfItsOrder();
    void shouldCombineSplitParts_data();
    void shouldCombineSplitParts();
};

namespace {
// Two-digit years are read against this one.
constexpr int kThisYear = 2026;

// "1985-12-05", "--12-05", "no date" (the spreadsheet's empty date) or ""
// (not a date).
QString Told(const DateReading &reading)
{
    // The switch has no default, so a compiler that warns about unhandled enum values points here
    // when a kind is added. NotADate leaves the switch and gives the empty text.
    switch (reading.kind) {
    case DateReading::Kind::Date:
        return reading.date.isoText();
    case DateReading::Kind::NoDate:
        return QStringLiteral("no date");
    case DateReading::Kind::NotADate:
        break;
    }
    return {};
}
} // namespace

void TestDateText::shouldReadDatesAsSheetsWriteThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<DateOrder>("order");
    QTest::addColumn<QString>("expected");
    const DateOrder mdy = DateOrder::MonthFirst;
    const DateOrder dmy = DateOrder::DayFirst;
    const DateOrder ymd = DateOrder::YearFirst;

    QTest::newRow("month first") << "3/14/1985" << mdy << "1985-03-14";
    QTest::newRow("leading zeros") << "03/04/1985" << mdy << "1985-03-04";
    // The order asked is a preference: 14 cannot be a month, so the parts are swapped instead of
    // the date being refused.
    QTest::newRow("first part above 12 reads day-first in a month-first column") << "14/03/1985" << mdy << "1985-03-14";
    QTest::newRow("second part above 12 reads month-first in a day-first column") << "3/14/1985" << dmy << "1985-03-14";
    // Both parts could be a month, so here the order asked decides; the next row reads the same
    // kind of text the other way.
    QTest::newRow("both up to 12, month first") << "4/6/1964" << mdy << "1964-04-06";
    QTest::newRow("both up to 12, day first") << "04/06/1964" << dmy << "1964-06-04";
    QTest::newRow("dashes, day first") << "04-06-1964" << dmy << "1964-06-04";
    QTest::newRow("year first asked, two-digit parts") << "85/12/05" << ymd << "1985-12-05";
    // The four-digit part at the end is the year whatever was asked. The two parts left are then
    // read month first.
    QTest::newRow("year first asked, year last written") << "12/05/1985" << ymd << "1985-12-05";
    QTest::newRow("ISO") << "1985-03-14" << dmy << "1985-03-14";
    // A four-digit first part settles the order, so the day-first request has no effect.
    QTest::newRow("ISO with slashes") << "1985/03/14" << dmy << "1985-03-14";
    QTest::newRow("ISO unpadded") << "1985-3-4" << mdy << "1985-03-04";
    QTest::newRow("ISO with time") << "1985-03-14T10:30:00" << mdy << "1985-03-14";
    QTest::newRow("ISO basic") << "19850314" << mdy << "1985-03-14";
    // Without a year the result keeps the leading hyphens in the year's place.
    QTest::newRow("ISO without year") << "--03-17" << dmy << "--03-17";
    QTest::newRow("ISO without year, basic") << "--0317" << dmy << "--03-17";
    // Two parts joined by a hyphen are read as month and day, even in a day-first column.
    QTest::newRow("month-day") << "03-17" << dmy << "--03-17";
    // Dots mean day first, whichever order is asked.
    QTest::newRow("German") << "15.3.1968" << mdy << "1968-03-15";
    QTest::newRow("German padded, year-first order asked") << "05.12.1985" << ymd << "1985-12-05";
    // The closing dot makes this a date. The same digits without it, "15.3", are taken for a
    // decimal number further down.
    QTest::newRow("German without year") << "15.3." << mdy << "--03-15";
    QTest::newRow("German two-digit year") << "1.2.85" << mdy << "1985-02-01";
    QTest::newRow("dots with spaces") << "5. 12. 1985" << mdy << "1985-12-05";
    // As with full dates, a part above 12 overrides the order asked.
    QTest::newRow("slash without year, day first") << "17/3" << mdy << "--03-17";
    QTest::newRow("slash without year, ambiguous") << "5/6" << dmy << "--06-05";
    // With no year to rule it out, 29 February is kept; with 1985 it is refused below.
    QTest::newRow("29 February without year") << "--02-29" << mdy << "--02-29";
    QTest::newRow("English, day first") << "5 December 1985" << mdy << "1985-12-05";
    // A month's name leaves no doubt about which part is the month, so the order asked does not
    // matter.
    QTest::newRow("English, month first") << "Dec 5 1985" << dmy << "1985-12-05";
    QTest::newRow("English with comma and ordinal") << "December 5th, 1985" << mdy << "1985-12-05";
    QTest::newRow("abbreviation with dot") << "5-Sept.-85" << mdy << "1985-09-05";
    QTest::newRow("English without year") << "March 17" << mdy << "--03-17";
    QTest::newRow("German month") << "5. Dezember 1985" << mdy << "1985-12-05";
    QTest::newRow("German Umlaut") << "1. März 1970" << mdy << "1970-03-01";
    QTest::newRow("French") << "1er août 1990" << mdy << "1990-08-01";
    QTest::newRow("French abbreviation") << "5 déc. 1985" << mdy << "1985-12-05";
    // The small words between the parts are skipped, as in the Portuguese row; the Polish one has
    // a letter after the year.
    QTest::newRow("Spanish") << "5 de diciembre de 1985" << mdy << "1985-12-05";
    QTest::newRow("Italian") << "12 giugno 1977" << mdy << "1977-06-12";
    QTest::newRow("Dutch") << "3 mei 1980" << mdy << "1980-05-03";
    QTest::newRow("Dutch abbreviation") << "3 mrt 1980" << mdy << "1980-03-03";
    QTest::newRow("Portuguese") << "7 de setembro de 1822" << mdy << "1822-09-07";
    QTest::newRow("Polish genitive") << "5 grudnia 1985 r." << mdy << "1985-12-05";
    QTest::newRow("Polish accent") << "3 października 1990" << mdy << "1990-10-03";
    QTest::newRow("Swedish") << "17 maj 1960" << mdy << "1960-05-17";
    QTest::newRow("capitals") << "5 DECEMBER 1985" << mdy << "1985-12-05";
    QTest::newRow("Japanese") << "1985年12月5日" << mdy << "1985-12-05";
    // Full-width digits count as digits, unlike the Arabic ones further down.
    QTest::newRow("Japanese, full-width digits") << "１９８５年１２月５日" << mdy << "1985-12-05";
    QTest::newRow("Chinese without year") << "12月5日" << mdy << "--12-05";
    QTest::newRow("two-digit year 85") << "3/14/85" << mdy << "1985-03-14";
    // Two digits give the latest year that is not after kThisYear: 26 is 2026 itself, while 27
    // would be 2027 and so becomes 1927.
    QTest::newRow("two-digit year this year") << "1/1/26" << mdy << "2026-01-01";
    QTest::newRow("two-digit year next year lies in the past") << "1/1/27" << mdy << "1927-01-01";
    // Shows that 00 is 2000: 1900 was no leap year, so 29 February would have been refused there.
    QTest::newRow("two-digit year 00") << "2/29/00" << mdy << "2000-02-29";
    // The time is dropped; other text after a date, as in "3/14/1985x", makes the whole cell no
    // date.
    QTest::newRow("time after the date") << "3/14/1985 10:30:00 AM" << mdy << "1985-03-14";
    QTest::newRow("surrounding spaces") << "  3/14/1985 " << mdy << "1985-03-14";
    QTest::newRow("leap day") << "2/29/2024" << mdy << "2024-02-29";

    // The zero dates of spreadsheets are told apart from text that is no date, although neither
    // gives a day.
    QTest::newRow("no date, dots") << "0.0.00" << dmy << "no date";
    QTest::newRow("no date, slashes") << "1/0/00" << mdy << "no date";
    QTest::newRow("no date, zeros") << "0/0/0000" << mdy << "no date";

    QTest::newRow("year alone") << "1985" << mdy << "";
    QTest::newRow("month and year") << "December 1985" << mdy << "";
    // Neither part can be the month, so swapping them does not help.
    QTest::newRow("both parts above 12") << "13/13/1985" << mdy << "";
    QTest::newRow("no 30 February") << "2/30/1985" << mdy << "";
    QTest::newRow("no 29 February in 1985") << "2/29/1985" << mdy << "";
    // April has 30 days, and the other order fails as well, since 31 is no month.
    QTest::newRow("day first impossible day") << "31/04/1985" << dmy << "";
    // A single zero with a real year is an error, not the spreadsheet's empty date.
    QTest::newRow("month 0") << "0/10/1985" << mdy << "";
    QTest::newRow("ISO month 13") << "1985-13-01" << mdy << "";
    // Both separators have to be the same.
    QTest::newRow("ISO mixed separators") << "1985-03/14" << mdy << "";
    QTest::newRow("year 0") << "0000-01-01" << mdy << "";
    QTest::newRow("three-digit year") << "3/14/985" << mdy << "";
    QTest::newRow("word that is no month") << "5 Decimal 1985" << mdy << "";
    QTest::newRow("two month names") << "May June 1985" << mdy << "";
    // The letters begin both "juin" and "juillet", so no month is picked.
    QTest::newRow("start of two months") << "5 jui 1985" << mdy << "";
    QTest::newRow("text") << "birthday" << mdy << "";
    QTest::newRow("text after the date") << "3/14/1985x" << mdy << "";
    QTest::newRow("text before the date") << "on 3/14/1985" << mdy << "";
    QTest::newRow("line break in the date") << "3/14\n/1985" << mdy << "";
    QTest::newRow("other scripts' digits") << QString::fromUtf8("٣/١٤/١٩٨٥") << mdy << "";
    QTest::newRow("decimal number") << "15.3" << dmy << "";
    QTest::newRow("empty") << "" << mdy << "";
}

void TestDateText::shouldReadDatesAsSheetsWriteThem()
{
    QFETCH(QString, text);
    QFETCH(DateOrder, order);
    QFETCH(QString, expected);
    QCOMPARE(Told(ReadDateText(text, order, kThisYear)), expected);
}

void TestDateText::shouldTellWhatANumericDateSaysOfItsOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OrderHint>("hint");
    QTest::newRow("day above 12") << "25/12/1970" << OrderHint::DayFirst;
    // The 25 can only be a day, so the month must come first.
    QTest::newRow("month-first only") << "12/25/1970" << OrderHint::MonthFirst;
    QTest::newRow("either") << "04/06/1964" << OrderHint::Ambiguous;
    // Swapping the parts gives the same day, so the text says nothing about the order and is not
    // ambiguous either.
    QTest::newRow("same both ways") << "5/5/1964" << OrderHint::None;
    // This form and the next two fix the order by themselves, so they are no evidence for how
    // slashes in the column are meant.
    QTest::newRow("ISO") << "1964-06-04" << OrderHint::None;
    QTest::newRow("dots") << "4.6.1964" << OrderHint::None;
    QTest::newRow("name") << "4 June 1964" << OrderHint::None;
    QTest::newRow("year-less, either") << "4/6" << OrderHint::Ambiguous;
}

void TestDateText::shouldTellWhatANumericDateSaysOfItsOrder()
{
    QFETCH(QString, text);
    QFETCH(OrderHint, hint);
    // The order asked is month first in each row, yet "25/12/1970" has to report day first: the
    // hint comes from the text, not from the request.
    QCOMPARE(ReadDateText(text, DateOrder::MonthFirst, kThisYear).hint, hint);
}

void TestDateText::shouldCombineSplitParts_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("expected");
    QTest::newRow("numbers") << "1985"
                             << "12"
                             << "5"
                             << "1985-12-05";
    // A number cell can arrive with a decimal part, which must not spoil the year.
    QTest::newRow("number cell of a year") << "1985.0"
                                           << "3"
                                           << "14"
                                           << "1985-03-14";
    QTest::newRow("month name") << "1970"
                                << "März"
                                << "1"
                                << "1970-03-01";
    QTest::newRow("abbreviation") << "1970"
                                  << "Mar."
                                  << "1"
                                  << "1970-03-01";
    // The same rule for two digits as in whole dates: 85 is 1985.
    QTest::newRow("two-digit year") << "85"
                                    << "12"
                                    << "5"
                                    << "1985-12-05";
    // Only the year may be missing; the rows below without a month or a day give no date.
    QTest::newRow("no year") << ""
                             << "3"
                             << "17"
                             << "--03-17";
    QTest::newRow("leap day without a year") << ""
                                             << "2"
                                             << "29"
                                             << "--02-29";
    QTest::newRow("no 29 February in 1985") << "1985"
                                            << "2"
                                            << "29"
                                            << "";
    QTest::newRow("day alone") << ""
                               << ""
                               << "12"
                               << "";
    QTest::newRow("no day") << "1985"
                            << "12"
                            << ""
                            << "";
    QTest::newRow("month 13") << "1985"
                              << "13"
                              << "5"
                              << "";
    QTest::newRow("year that is text") << "soon"
                                       << "12"
                                       << "5"
                                       << "";
}

void TestDateText::shouldCombineSplitParts()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, expected);
    // The parts go through a record, so this also tests that kAnniversaryFields names the right
    // columns.
    ContactRecord contact;
    contact.setValue(Field::AnniversaryYear, year);
    contact.setValue(Field::AnniversaryMonth, month);
    contact.setValue(Field::AnniversaryDay, day);
    QCOMPARE(Told(ContactDate(contact, kAnniversaryFields, DateOrder::DayFirst, kThisYear)), expected);
    // The whole date, when there is one, wins over its parts.
    contact.setValue(Field::Anniversary, QStringLiteral("1.2.2003"));
    // The parts are still in the record, so a mix-up would show their date. The dots make this 1
    // February although month first is asked, and the check also runs for rows whose parts gave no
    // date.
    QCOMPARE(Told(ContactDate(contact, kAnniversaryFields, DateOrder::MonthFirst, kThisYear)),
             QStringLiteral("2003-02-01"));
}

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
