/*
 * Reads a date, a date with time or a time alone by eating the text from the front: each helper
 * removes what it has read and the next goes on from there. The date becomes a day count from 30
 * December 1899, corrected for early 1900, and the time a fraction of a day. Leftover text that is
 * not a time zone makes the whole value fail.
 */
#include "sheet/isodate.h"

#include <charconv>
#include <chrono>
#include <cstdint>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, which puts the leap day at a year's end, where it shifts no
    // later month: January 2000 belongs to 1999.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    // March is month 0 here, and April gives (153 * 1 + 2) / 5 = 31 days before it. Adding -3
    // wraps in unsigned arithmetic and still comes out right.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1 March 2000 has era 5 and dayOfEra 0: 5 * 146097 - 719468 = 11017 days after 1 January
    // 1970.
    return era * 146097 + std::int64_t(dayOfEra) - 719468;
}

bool ReadNumber(std::string_view &text, std::size_t digits, int &value)
{
    if (text.size() < digits)
        return false;
    const auto result = std::from_chars(text.data(), text.data() + digits, value);
    if (result.ec != std::errc() || result.ptr != text.data() + digits)
        return false;
    text.remove_prefix(digits);
    return true;
}

bool Expect(std::string_view &text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// "HH:MM[:SS[.fff]]" as a fraction of a day; the rest is left in text.
std::optional<double> ReadTime(std::string_view &text)
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (!ReadNumber(text, 2, hours) || !Expect(text, ':') || !ReadNumber(text, 2, minutes))
        return std::nullopt;
    double fraction = 0.0;
    if (Expect(text, ':')) {
        if (!ReadNumber(text, 2, seconds))
            return std::nullopt;
        if (!text.empty() && (text.front() == '.' || text.front() == ',')) {
            text.remove_prefix(1);
            double scale = 0.1;
            while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
                fraction += (text.front() - '0') * scale;
                scale /= 10;
                text.remove_prefix(1);
            }
        }
    }
    // Hour 24 lets 24:00 through as 1.0, and second 60 allows for a leap second.
    if (hours > 24 || minutes > 59 || seconds > 60)
        return std::nullopt;
    return (hours * 3600.0 + minutes * 60.0 + seconds + fraction) / 86400.0;
}

bool IsTimeZone(std::string_view text)
{
    if (text.empty() || text == "Z")
        return true;
    if (text.front() != '+' && text.front() != '-')
        return false;
    text.remove_prefix(1);
    int hours = 0;
    int minutes = 0;
    if (!ReadNumber(text, 2, hours))
        return false;
    // The result is ignored because the colon is optional: +02, +0200 and +02:00 all pass.
    Expect(text, ':');
    return text.empty() || (ReadNumber(text, 2, minutes) && text.empty());
}

} // namespace

std::optional<double> IsoDateTimeToSerial(std::string_view text)
{
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);

    // A date has a digit of its year here, so a colon means a time alone: 06:00 gives 0.25 with no
    // day added.
    if (text.size() >= 3 && text[2] == ':') {
        const std::optional<double> time = ReadTime(text);
        if (!time || !IsTimeZone(text))
            return std::nullopt;
        return time;
    }

    int year = 0;
    int month = 0;
    int day = 0;
    if (!ReadNumber(text, 4, year) || !Expect(text, '-') || !ReadNumber(text, 2, month) || !Expect(text, '-') ||
        !ReadNumber(text, 2, day))
        return std::nullopt;
    // 31 February is no day at all, not 3 March; nor is 29 February 1900.
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    if (!date.ok())
        return std::nullopt;
    double time = 0.0;
    if (!text.empty() && (text.front() == 'T' || text.front() == ' ')) {
        text.remove_prefix(1);
        const std::optional<double> parsed = ReadTime(text);
        if (!parsed)
            return std::nullopt;
        time = *parsed;
    }
    if (!IsTimeZone(text))
        return std::nullopt;

    // 1 January 1900 is day 2 here and becomes 1; 28 February becomes 59 and 1 March stays 61, so
    // no date without a time gives 60.
    double serial = double(DaysFromCivil(year, unsigned(month), unsigned(day)) - DaysFromCivil(1899, 12, 30));
    // Serials before 1 March 1900 count the leap day 1900 never had.
    if (serial < 61)
        serial -= 1;
    return serial + time;
}
