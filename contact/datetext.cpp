/*
 * Reads dates out of free cell text and writes them in ISO form. ReadDateText tries the settled
 * ISO form first, then strips a trailing time and tries the numeric patterns, and last the month
 * names; the first step that yields an answer decides. Year, month and day pass through Checked,
 * which refuses days the calendar lacks, and Read wraps the outcome in a DateReading.
 * ReadMonthText shares the folding and the month names for sheets that keep the month in a column
 * of its own.
 */
#include "contact/datetext.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace {
// Month names of the languages Match by Name knows, folded (lower case, no
// accents); Polish also in the genitive that dates use.
struct MonthNames {
    int month;
    const char *names;
};
// Names stand here as Fold leaves a word, so "février" is listed as "fevrier"; an accented entry
// would never match. Each added name also counts for abbreviations and can make a short form that
// fitted one month fit two.
constexpr MonthNames kMonthNames[] = {
    {1, "january januar janvier enero gennaio januari janeiro styczen stycznia jan"},
    {2, "february februar fevrier febrero febbraio februari fevereiro luty lutego"},
    {3, "march marz mars marzo maart marco marzec marca mrz mrt"},
    {4, "april avril abril aprile kwiecien kwietnia"},
    {5, "may mai mayo maggio mei maio maj maja"},
    {6, "june juni juin junio giugno junho czerwiec czerwca"},
    {7, "july juli juillet julio luglio julho lipiec lipca"},
    {8, "august aout agosto augustus augusti sierpien sierpnia"},
    {9, "september septembre septiembre setiembre settembre setembro wrzesien wrzesnia"},
    {10, "october oktober octobre octubre ottobre outubro pazdziernik pazdziernika"},
    {11, "november novembre noviembre novembro listopad listopada"},
    {12, "december dezember decembre diciembre dicembre dezembro grudzien grudnia"},
};

// Words a written date carries beside its numbers and month: "5 de
// diciembre de 1985", "the 5th of December", "1er", "5 grudnia 1985 r.".
const QStringList kFillers = {QStringLiteral("de"), QStringLiteral("del"), QStringLiteral("of"),  QStringLiteral("the"),
                              QStringLiteral("st"), QStringLiteral("nd"),  QStringLiteral("rd"),  QStringLiteral("th"),
                              QStringLiteral("er"), QStringLiteral("r"),   QStringLiteral("den"), QStringLiteral("le")};

QString Fold(const QString &text)
{
    // Decomposition splits "é" into "e" and a combining accent, which the loop then drops:
    // "Décembre" becomes "decembre".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD).toCaseFolded();
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded;
}

// The month a folded word names: a name, or the start (three letters or
// more) of names of one month only.
int MonthOfWord(const QString &word)
{
    static const QList<QPair<QString, int>> names = [] {
        QList<QPair<QString, int>> all;
        for (const MonthNames &month : kMonthNames) {
            for (const QString &name : QString::fromLatin1(month.names).split(u' '))
                all.append({name, month.month});
        }
        return all;
    }();
    if (word.size() < 3)
        return 0;
    // A full name returns at once, while a prefix is held until the list ends, because a later
    // name may belong to another month. "mar" begins march, marz and marzec, all of month 3, so it
    // gives 3.
    int found = 0;
    for (const auto &[name, month] : names) {
        if (name == word)
            return month;
        if (name.startsWith(word)) {
            if (found != 0 && found != month)
                return 0; // "jui": juin or juillet
            found = month;
        }
    }
    return found;
}

std::optional<CalendarDate> Checked(int year, int month, int day)
{
    // The range test comes first because the branch without a year asks QDate for the length of
    // the month, which needs a valid month. That branch uses the leap year 2000, so 29 February
    // passes and 30 February does not.
    if (month < 1 || month > 12 || day < 1)
        return std::nullopt;
    if (year == 0) {
        // Without a year, 29 February is a birthday still.
        if (day > QDate(2000, month, 1).daysInMonth())
            return std::nullopt;
        return CalendarDate{0, month, day};
    }
    if (!QDate(year, month, day).isValid())
        return std::nullopt;
    return CalendarDate{year, month, day};
}

int YearOf(const QString &digits, int currentYear)
{
    // The number of digits decides, not the value: "85" is widened to a full year, "0085" stays
    // 85.
    const int year = digits.toInt();
    return digits.size() <= 2 ? FullYear(year, currentYear) : year;
}

DateReading Read(std::optional<CalendarDate> date, OrderHint hint = OrderHint::None)
{
    DateReading reading;
    if (date) {
        reading.kind = DateReading::Kind::Date;
        reading.date = *date;
        reading.hint = hint;
    }
    return reading;
}

DateReading NoDate()
{
    DateReading reading;
    reading.kind = DateReading::Kind::NoDate;
    return reading;
}

// The spreadsheet's empty date: day or month 0 with the year 0.
bool IsNoDate(int first, int second, const QString &year)
{
    return (first == 0 || second == 0) && year.toInt() == 0;
}

// Two numbers that are the month and the day in one order or the other.
DateReading ReadEitherOrder(int first, int second, int year, DateOrder order)
{
    // Both readings are tried and the calendar decides where it can: 12/25 works only month-first,
    // 25/12 only day-first, 30/31 not at all. For 5/12 both work, so `order` picks one and the
    // hint says Ambiguous; YearFirst counts as month-first here.
    const std::optional<CalendarDate> monthFirst = Checked(year, first, second);
    const std::optional<CalendarDate> dayFirst = Checked(year, second, first);
    if (monthFirst && dayFirst) {
        const OrderHint hint = first == second ? OrderHint::None : OrderHint::Ambiguous;
        return Read(order == DateOrder::DayFirst ? dayFirst : monthFirst, hint);
    }
    if (monthFirst)
        return Read(monthFirst, OrderHint::MonthFirst);
    return Read(dayFirst, dayFirst ? OrderHint::DayFirst : OrderHint::None);
}

DateReading ReadNumeric(const QString &text, DateOrder order, int currentYear)
{
    static const QRegularExpression yearFirst(QStringLiteral("^([0-9]{4})([-/.])([0-9]{1,2})\\2([0-9]{1,2})\\.?$"));
    static const QRegularExpression basic(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    static const QRegularExpression noYear(QStringLiteral("^--([0-9]{2})-?([0-9]{2})$"));
    static const QRegularExpression monthDay(QStringLiteral("^([0-9]{1,2})-([0-9]{1,2})$"));
    // The second dot is required, so a decimal number such as 5.12 is not taken for a date.
    static const QRegularExpression dots(
        QStringLiteral("^([0-9]{1,2})\\.\\s*([0-9]{1,2})\\.(?:\\s*([0-9]{2}|[0-9]{4}))?$"));
    static const QRegularExpression three(QStringLiteral("^([0-9]{1,2})([-/])([0-9]{1,2})\\2([0-9]{2}|[0-9]{4})$"));
    static const QRegularExpression two(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})$"));
    static const QRegularExpression han(
        QStringLiteral("^(?:([0-9]{2,4})\\s*年\\s*)?([0-9]{1,2})\\s*月\\s*([0-9]{1,2})\\s*日$"));

    QRegularExpressionMatch m;
    // Captures m by reference, so it reads the groups of whichever pattern was matched last.
    const auto number = [&m](int i) { return m.capturedView(i).toInt(); };
    if ((m = yearFirst.match(text)).hasMatch() || (m = basic.match(text)).hasMatch()) {
        // With separators the pattern has four groups, the separator being the second, so month
        // and day are groups 3 and 4. Without them, as in 19851205, there are three, and month and
        // day are 2 and 3.
        const int group = m.lastCapturedIndex() == 4 ? 3 : 2;
        if (number(1) == 0)
            return {}; // no year 0, and a written year is never "none"
        return Read(Checked(number(1), number(group), number(group + 1)));
    }
    // Both forms put the month before the day whatever `order` says: 12-05 is 5 December.
    if ((m = noYear.match(text)).hasMatch() || (m = monthDay.match(text)).hasMatch())
        return Read(Checked(0, number(1), number(2)));
    if ((m = han.match(text)).hasMatch()) {
        const int year = m.capturedView(1).isEmpty() ? 0 : YearOf(m.captured(1), currentYear);
        return Read(Checked(year, number(2), number(3)));
    }
    if ((m = dots.match(text)).hasMatch()) {
        // An absent year would convert to 0 as well, so without the first test "0.5." would count
        // as a spreadsheet's empty date.
        if (!m.capturedView(3).isEmpty() && IsNoDate(number(1), number(2), m.captured(3)))
            return NoDate();
        const int year = m.capturedView(3).isEmpty() ? 0 : YearOf(m.captured(3), currentYear);
        return Read(Checked(year, number(2), number(1)));
    }
    if ((m = three.match(text)).hasMatch()) {
        if (IsNoDate(number(1), number(3), m.captured(4)))
            return NoDate();
        // With 2025 as the current year, 85/12/05 is 5 December 1985. Where this reading is
        // impossible the year is sought at the end: 25/12/85 would need a day 85, so it goes on
        // and becomes 25 December 1985.
        if (order == DateOrder::YearFirst && m.capturedView(4).size() == 2) {
            if (const auto date = Checked(FullYear(number(1), currentYear), number(3), number(4)))
                return Read(date);
        }
        return ReadEitherOrder(number(1), number(3), YearOf(m.captured(4), currentYear), order);
    }
    if ((m = two.match(text)).hasMatch())
        return ReadEitherOrder(number(1), number(2), 0, order);
    return {};
}

// "5 December 1985", "Dec 5, 1985", "5. Dezember", "5 de diciembre de 1985".
DateReading ReadWithMonthName(const QString &folded, int currentYear)
{
    static const QRegularExpression tokens(QStringLiteral("[0-9]+|\\p{L}+"));
    int month = 0;
    QStringList numbers;
    for (auto it = tokens.globalMatch(folded); it.hasNext();) {
        const QString token = it.next().captured();
        if (token.at(0).isDigit()) {
            numbers.append(token);
        } else if (const int named = MonthOfWord(token); named != 0 && month == 0) {
            month = named;
        } else if (!kFillers.contains(token)) {
            // An unknown word, such as "Monday", refuses the whole text, and so does a second
            // month name.
            return {};
        }
    }
    if (month == 0 || numbers.isEmpty() || numbers.size() > 2)
        return {};
    // A lone number has to be the day: "5 December" is a date without a year, while "December
    // 1985" is refused for want of a day.
    if (numbers.size() == 1)
        return numbers.first().size() <= 2 ? Read(Checked(0, month, numbers.first().toInt())) : DateReading{};
    // The day is the number of at most two digits; of two such, the first.
    QString day = numbers.at(0);
    QString year = numbers.at(1);
    // In "1985 December 5" the first number is too long for a day, so the two change places; if
    // the other is too long as well, the text is no date.
    if (day.size() > 2)
        std::swap(day, year);
    if (day.size() > 2)
        return {};
    return Read(Checked(YearOf(year, currentYear), month, day.toInt()));
}

// The date without a time after it: "3/14/1985 0:00:00", "1985-03-14T10:00".
QString WithoutTime(const QString &text)
{
    static const QRegularExpression time(QStringLiteral(
        "(?:T|\\s+)[0-9]{1,2}:[0-9]{2}(?::[0-9]{2}(?:[.,][0-9]+)?)?(?:\\s*[AaPp][Mm])?(?:Z|[+-][0-9:]+)?$"));
    QString date = text;
    date.remove(time);
    return date.trimmed();
}

} // namespace

QString CalendarDate::isoText() const
{
    if (!hasYear())
        return QString::asprintf("--%02d-%02d", month, day);
    return QString::asprintf("%04d-%02d-%02d", year, month, day);
}

int FullYear(int twoDigits, int currentYear)
{
    // The division keeps only the century. With 2025 as the current year, 85 gives 2085, which is
    // too late, so 1985; 25 stays 2025 and 26 becomes 1926.
    const int year = currentYear / 100 * 100 + twoDigits;
    return year > currentYear ? year - 100 : year;
}

namespace {
// "1985-12-05" and "--12-05", the form a conversion leaves its dates in,
// read without the general rules: the writer reads every date so.
std::optional<DateReading> ReadSettled(const QString &text)
{
    const auto digit = [&text](qsizetype i) { return text.at(i).unicode() - u'0'; };
    // Gives -1 for anything but two ASCII digits. isDigit() alone also accepts digits of other
    // scripts, for which subtracting '0' gives no usable value.
    const auto twoDigits = [&](qsizetype i) -> int {
        const bool both = text.at(i).isDigit() && text.at(i + 1).isDigit() && text.at(i).unicode() < 0x80 &&
                          text.at(i + 1).unicode() < 0x80;
        return both ? digit(i) * 10 + digit(i + 1) : -1;
    };
    if (text.size() == 7 && text.startsWith(QLatin1String("--")) && text.at(4) == u'-') {
        const int month = twoDigits(2);
        const int day = twoDigits(5);
        if (month < 0 || day < 0)
            return std::nullopt;
        return Read(Checked(0, month, day));
    }
    if (text.size() == 10 && text.at(4) == u'-' && text.at(7) == u'-') {
        const int century = twoDigits(0);
        const int years = twoDigits(2);
        const int month = twoDigits(5);
        const int day = twoDigits(8);
        // Checked would take year 0 as a date without a year, so such text is left to the general
        // rules, which refuse it.
        if (century < 0 || years < 0 || month < 0 || day < 0 || century * 100 + years == 0)
            return std::nullopt;
        return Read(Checked(century * 100 + years, month, day));
    }
    return std::nullopt;
}
} // namespace

DateReading ReadDateText(const QString &text, DateOrder order, int currentYear)
{
    // An impossible day in the settled form, such as 1985-02-30, also ends here, as NotADate; only
    // text of another form goes on.
    if (const std::optional<DateReading> settled = ReadSettled(text))
        return *settled;
    // Full-width digits and letters read as their plain forms.
    const QString plain = WithoutTime(text.normalized(QString::NormalizationForm_KC).trimmed());
    if (plain.isEmpty())
        return {};
    if (const DateReading numeric = ReadNumeric(plain, order, currentYear); numeric.kind != DateReading::Kind::NotADate)
        return numeric;
    return ReadWithMonthName(Fold(plain), currentYear);
}

int ReadMonthText(const QString &text)
{
    const QString folded = Fold(text.normalized(QString::NormalizationForm_KC).trimmed());
    static const QRegularExpression number(QStringLiteral("^([0-9]{1,2})\\s*月?$"));
    // A number outside 1..12 gives 0 without a look at the names. "Dez." goes on, loses its dot
    // and gives 12.
    if (const QRegularExpressionMatch m = number.match(folded); m.hasMatch()) {
        const int month = m.capturedView(1).toInt();
        return month >= 1 && month <= 12 ? month : 0;
    }
    QString word = folded;
    word.remove(u'.');
    return MonthOfWord(word);
}
