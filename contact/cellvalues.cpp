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
} // namespace

QStringList SplitEmailCell(const QString &cell)
{
    static const QRegularExpression kSeparators(QStringLiteral(" ::: |[,;\\r\\n]"));
    return SplitAt(cell, kSeparators);
}

QStringList SplitWebCell(const QString &cell)
{
    static const QRegularExpression kSeparators(QStringLiteral(" ::: |[\\r\\n]"));
    return SplitAt(cell, kSeparators);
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
        if (!group.isEmpty() && !groups.contains(group, Qt::CaseInsensitive))
            groups.append(group);
    }
    return groups;
}
