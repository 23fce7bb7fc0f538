/*
 * Breaks a cell that may hold several values into a list. E-mail and web cells go through
 * SplitIfEachIs, which splits only when all the pieces look like addresses, while categories are
 * always split and then cleaned of label marks and repeats. A cell with nothing but separators and
 * spaces gives an empty list in all three.
 */
#include "contact/cellvalues.h"

#include <QRegularExpression>

namespace {
QStringList SplitAt(const QString &cell, const QRegularExpression &separators)
{
    QStringList values;
    for (const QString &part : cell.split(separators)) {
        const QString value = part.trimmed();
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

// A cell is taken apart only when every piece is an address of its own, so a
// text that merely holds a separator ("Smith; Jones", a note with a line break)
// stays one value, exactly as written.
QStringList SplitIfEachIs(const QString &cell, const QRegularExpression &separators, const QRegularExpression &piece)
{
    const QStringList values = SplitAt(cell, separators);
    if (values.isEmpty())
        return {};
    if (values.size() == 1)
        return {cell};
    for (const QString &value : values) {
        if (!piece.match(value).hasMatch())
            return {cell};
    }
    return values;
}
} // namespace

QStringList SplitEmailCell(const QString &cell)
{
    static const QRegularExpression kSeparators(QStringLiteral(" ::: |[,;\\r\\n]"));
    static const QRegularExpression kAddress(QStringLiteral("^[^\\s@]+@[^\\s@]+$"));
    return SplitIfEachIs(cell, kSeparators, kAddress);
}

QStringList SplitWebCell(const QString &cell)
{
    static const QRegularExpression kSeparators(QStringLiteral(" ::: |[\\r\\n]"));
    // A loose test on purpose of shape alone: no spaces, and at least one dot, colon or slash.
    static const QRegularExpression kAddress(QStringLiteral("^[^\\s]*[.:/][^\\s]*$"));
    return SplitIfEachIs(cell, kSeparators, kAddress);
}

QStringList SplitCategories(const QString &cell)
{
    static const QRegularExpression kSeparators(QStringLiteral(" ::: |:::|[,;\\r\\n]"));
    QStringList groups;
    for (QString group : SplitAt(cell, kSeparators)) {
        if (group.startsWith(QLatin1String("* "))) {
            group = group.mid(2).trimmed();
            if (group.compare(QLatin1String("myContacts"), Qt::CaseInsensitive) == 0 ||
                group.compare(QLatin1String("starred"), Qt::CaseInsensitive) == 0)
                continue;
        }
        // Compared without regard to case, so "* Friends" followed by "friends" gives one group,
        // spelled as it came first.
        if (!group.isEmpty() && !groups.contains(group, Qt::CaseInsensitive))
            groups.append(group);
    }
    return groups;
}
