/*
 * Trims the text, tries the year-first pattern and then the slash pattern, and hands the captured
 * numbers to QDate. The patterns check only the shape, so 2/30/2024 matches but is turned down in
 * Digits, which gives an empty string for an invalid date.
 */
#include "vcard/dateconversion.h"

#include <utility>

#include <QDate>
#include <QRegularExpression>

namespace {
// [0-9] rather than \d: \d also takes other scripts' digits.
const QRegularExpression kIsoDate(QStringLiteral("^([0-9]{4})([-/])([0-9]{1,2})\\2([0-9]{1,2})(?:[T\\s].*)?$"),
                                  QRegularExpression::DotMatchesEverythingOption);
const QRegularExpression kSlashDate(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{2}|[0-9]{4})(?:\\s.*)?$"),
                                    QRegularExpression::DotMatchesEverythingOption);

// The count of digits decides, not the value: "29" gives 2029 and "30" gives 1930, while "0029"
// stays the year 29.
int FullYear(QStringView digits)
{
    const int year = digits.toInt();
    if (digits.size() != 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

QString Digits(const QDate &date)
{
    if (!date.isValid() || date.year() < 1)
        return {};
    return QString::asprintf("%04d%02d%02d", date.year(), date.month(), date.day());
}
} // namespace

QString ConvertDate(const QString &value)
{
    const QString text = value.trimmed();

    const QRegularExpressionMatch iso = kIsoDate.match(text);
    if (iso.hasMatch())
        return Digits(QDate(iso.capturedView(1).toInt(), iso.capturedView(3).toInt(), iso.capturedView(4).toInt()));

    const QRegularExpressionMatch slash = kSlashDate.match(text);
    if (!slash.hasMatch())
        return {};
    // 3/4/24 becomes 20240304; 25/12/24 is swapped to 20241225; 13/13/24 is left as it is and
    // comes out empty.
    int month = slash.capturedView(1).toInt();
    int day = slash.capturedView(2).toInt();
    // US order first; a first part that cannot be a month means day first.
    if (month > 12 && day <= 12)
        std::swap(month, day);
    return Digits(QDate(FullYear(slash.capturedView(3)), month, day));
}
