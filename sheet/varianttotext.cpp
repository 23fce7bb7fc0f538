#include "sheet/varianttotext.h"

#include <charconv>
#include <cmath>

namespace {
// printf "%.15G" without depending on the process's numeric locale.
QString NumberText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0"); // also -0
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    return text.toUpper(); // "1e+15" -> "1E+15"
}

struct CivilDate {
    int year;
    int month;
    int day;
};

// Days since 1970-01-01 to a proleptic Gregorian date.
CivilDate FromDays(long long z)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// The date the spreadsheet shows for a whole serial day of the 1900 system,
// including its phantom 29 February 1900 (serial 60).
CivilDate SerialToDate(long long serial)
{
    if (serial == 60)
        return {1900, 2, 29};
    constexpr long long kDaysFrom1970To1899_12_30 = -25569;
    if (serial < 60)
        ++serial; // serials before the phantom day are one day later than true
    return FromDays(kDaysFrom1970To1899_12_30 + serial);
}

QString TimeText(long long secondsOfDay)
{
    const int hour24 = int(secondsOfDay / 3600);
    const int minute = int(secondsOfDay / 60 % 60);
    const int second = int(secondsOfDay % 60);
    const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(hour12)
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'))
        .arg(hour24 < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString DateTimeText(double serial)
{
    // Outside the dates a spreadsheet can show: it keeps the plain number.
    constexpr double kLastSerial = 2958466.0; // 1 January 10000
    if (!(serial >= 0.0 && serial < kLastSerial))
        return NumberText(serial);

    const long long totalSeconds = std::llround(serial * 86400.0);
    const long long day = totalSeconds / 86400;
    const long long secondsOfDay = totalSeconds % 86400;
    if (day == 0)
        return TimeText(secondsOfDay);
    const CivilDate date = SerialToDate(day);
    const QString dateText = QStringLiteral("%1/%2/%3").arg(date.month).arg(date.day).arg(date.year);
    if (secondsOfDay == 0)
        return dateText;
    return dateText + u' ' + TimeText(secondsOfDay);
}
} // namespace

QString VariantToText(const CellValue &value)
{
    switch (value.kind) {
    case CellValue::Kind::Empty:
        return {};
    case CellValue::Kind::Text:
    case CellValue::Kind::Error:
        return value.text;
    case CellValue::Kind::Number:
        return NumberText(value.number);
    case CellValue::Kind::DateTime:
        return DateTimeText(value.number);
    case CellValue::Kind::Boolean:
        return value.number != 0.0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    return {};
}
