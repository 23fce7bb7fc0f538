/*
 * Converts date orders to and from their three-letter names, and derives a default order from the
 * environment's locale. DateOrderNamed and DateOrderName are inverses, so a name printed as advice
 * can be read back.
 */
#include "convert/dateorderoption.h"

#include <QLocale>

DateOrder SystemDateOrder()
{
    QString name;
    // The first variable that isn't empty wins, even if it is "C": LC_ALL=C gives month-first
    // without a look at LANG.
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            break;
    }
    // "en_GB.UTF-8", "de_DE@euro": the locale without its code set.
    name = name.section(u'.', 0, 0).section(u'@', 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return DateOrder::MonthFirst;
    const QLocale locale(name);
    // QLocale turns a name it doesn't know into the C locale, whose format says nothing about the
    // user.
    if (locale.language() == QLocale::C)
        return DateOrder::MonthFirst;
    // The order is read off the pattern's letters: "dd/MM/yyyy" has d at 0 and M at 3, so
    // day-first; "M/d/yy" gives month-first. Capital M is the month, as Qt uses small m for
    // minutes.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(u'd');
    const qsizetype month = format.indexOf(u'M');
    const qsizetype year = format.indexOf(u'y');
    if (year >= 0 && year < month && year < day)
        return DateOrder::YearFirst;
    return day >= 0 && day < month ? DateOrder::DayFirst : DateOrder::MonthFirst;
}

// Ignores case but not surrounding spaces; any other text, the empty one included, gives nullopt.
std::optional<DateOrder> DateOrderNamed(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("DMY"))
        return DateOrder::DayFirst;
    if (upper == QLatin1String("MDY"))
        return DateOrder::MonthFirst;
    if (upper == QLatin1String("YMD"))
        return DateOrder::YearFirst;
    return std::nullopt;
}

QString DateOrderName(DateOrder order)
{
    switch (order) {
    case DateOrder::DayFirst:
        return QStringLiteral("DMY");
    case DateOrder::YearFirst:
        return QStringLiteral("YMD");
    case DateOrder::MonthFirst:
        break;
    }
    return QStringLiteral("MDY");
}
