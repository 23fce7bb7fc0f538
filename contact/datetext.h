#pragma once

#include <QString>

#include <cstdint>

// Which of the two first numbers of a numeric date is the month: 5/12/1985
// is 5 December day-first, 12 May month-first; year-first reads 85/12/5.
enum class DateOrder : std::uint8_t { MonthFirst, DayFirst, YearFirst };

// A day of the calendar, with or without its year.
struct CalendarDate {
    int year = 0; // 0: the text gave none
    int month = 0;
    int day = 0;

    [[nodiscard]] bool hasYear() const { return year != 0; }
    // "1985-12-05", or "--12-05" without the year.
    [[nodiscard]] QString isoText() const;
    bool operator==(const CalendarDate &) const = default;
};

// What a numeric date's own numbers say of its order.
enum class OrderHint : std::uint8_t {
    None,       // nothing to decide: a name, dots, the year first, or 5/5
    Ambiguous,  // both of its first numbers could be the month
    DayFirst,   // only day-first gives a date: 25/12
    MonthFirst, // only month-first does: 12/25
};

// One cell's text read as a date.
struct DateReading {
    enum class Kind : std::uint8_t {
        NotADate,
        NoDate, // a spreadsheet's empty date (0.0.00, 1/0/00): nothing to write, nothing to say
        Date,
    };
    Kind kind = Kind::NotADate;
    CalendarDate date;
    OrderHint hint = OrderHint::None;
};

// Reads a date as sheets write it: numeric with / - or . (dots are always
// day-first), ISO with or without the year (1985-12-05, --12-05, 12-05),
// month names and abbreviations in the languages Match by Name knows,
// 1985年12月5日, with a trailing time. `order` settles only the numeric
// dates whose numbers fit either way; a date that fits one way only is read
// that way. A two-digit year is the latest such year not after currentYear.
[[nodiscard]] DateReading ReadDateText(const QString &text, DateOrder order, int currentYear);

// The month a cell of a split date holds: 1..12 as a number or a month's
// name; 0 when it is neither.
[[nodiscard]] int ReadMonthText(const QString &text);

// The year a two-digit year stands for: the latest one not after currentYear.
[[nodiscard]] int FullYear(int twoDigits, int currentYear);
