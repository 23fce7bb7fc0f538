/*
 * Reads a contact's date either from one cell or from separate year, month and day cells. A filled
 * whole cell always wins, and the parts are looked at only when it is empty. DateNotReadNote makes
 * the same choice, so its message quotes the cells that were really tried.
 */
#include "contact/contactdates.h"

#include "contact/contactrecord.h"

#include <QRegularExpression>

namespace {
// A part holding digits only, or -1; 0 when it is empty.
int NumberPart(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    // The compatibility form turns full-width digits into plain ones, which the pattern needs.
    const QString trimmed = text.normalized(QString::NormalizationForm_KC).trimmed();
    if (trimmed.isEmpty())
        return 0;
    // A number cell of a year may come as "1985" or "1985.0".
    QString number = trimmed;
    if (number.endsWith(QLatin1String(".0")))
        number.chop(2);
    return digits.match(number).hasMatch() ? number.toInt() : -1;
}
} // namespace

bool HasDate(const ContactRecord &contact, const DateFields &fields)
{
    return !contact.value(fields.whole).isEmpty() || !contact.value(fields.year).isEmpty() ||
           !contact.value(fields.month).isEmpty() || !contact.value(fields.day).isEmpty();
}

DateReading DateFromParts(const ContactRecord &contact, const DateFields &fields, int currentYear)
{
    DateReading reading;
    const QString &yearText = contact.value(fields.year);
    int year = NumberPart(yearText);
    const int month = contact.value(fields.month).isEmpty() ? 0 : ReadMonthText(contact.value(fields.month));
    const int day = NumberPart(contact.value(fields.day));
    // A missing year passes as 0, but month and day are required. Day 31 is only a rough limit
    // here; 30 February is left to the reading below.
    if (year < 0 || month <= 0 || day <= 0 || day > 31)
        return reading;
    // The length of the text decides, so "85" is given a century while "0085" is taken as written.
    if (year != 0 && yearText.trimmed().size() <= 2)
        year = FullYear(year, currentYear);
    // Read whole, so that the month's length and leap years are checked once.
    const CalendarDate parts{year, month, day};
    return ReadDateText(parts.isoText(), DateOrder::YearFirst, currentYear);
}

DateReading ContactDate(const ContactRecord &contact, const DateFields &fields, DateOrder order, int currentYear)
{
    const QString &whole = contact.value(fields.whole);
    // A whole cell that cannot be read does not fall back to the parts.
    if (!whole.isEmpty())
        return ReadDateText(whole, order, currentYear);
    return DateFromParts(contact, fields, currentYear);
}

QString DateNotReadNote(const ContactRecord &contact, const DateFields &fields)
{
    const QString what = QLatin1String(fields.what);
    if (const QString &whole = contact.value(fields.whole); !whole.isEmpty())
        return QStringLiteral("%1 \"%2\" is not a date and was not written").arg(what, whole);
    // All four texts go in with one call, so a "%1" inside a cell is not taken for a marker.
    return QStringLiteral("%1 of year \"%2\", month \"%3\", day \"%4\" is not a date and was not written")
        .arg(what, contact.value(fields.year), contact.value(fields.month), contact.value(fields.day));
}
