#include "recordtext.h"

#include <QSet>

#include "contact/fieldcatalogue.h"

namespace {
int CatalogueIndex(const QString &key)
{
    bool bNumber = false;
    const int index = key.toInt(&bNumber);
    if (bNumber)
        return index;
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i) {
        if (FieldCatalogue::NameOf(i) == key)
            return i;
    }
    return -1;
}

// The value, or an empty string and the problem.
QString Unescape(const QString &escaped, QString &problem)
{
    QString value;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != u'\\') {
            value += escaped[i];
            continue;
        }
        if (++i == escaped.size()) {
            problem = QStringLiteral("a lone backslash ends the value");
            return {};
        }
        switch (escaped[i].unicode()) {
        case 'n':
            value += u'\n';
            break;
        case 'r':
            value += u'\r';
            break;
        case 't':
            value += u'\t';
            break;
        case '0':
            value += QChar(u'\0');
            break;
        case '\\':
            value += u'\\';
            break;
        default:
            problem = QStringLiteral("unknown escape \\%1").arg(escaped[i]);
            return {};
        }
    }
    return value;
}
} // namespace

Expected<ContactRecord, QString> ParseRecordText(const QString &text)
{
    ContactRecord record;
    QSet<int> seen;
    const QStringList lines = text.split(u'\n');
    for (qsizetype number = 1; number <= lines.size(); ++number) {
        const QString &line = lines[number - 1];
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const auto where = [number](const QString &problem) {
            return QStringLiteral("line %1: %2").arg(number).arg(problem);
        };
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            return where(QStringLiteral("no tab"));
        const int index = CatalogueIndex(line.left(tab));
        QString *field = record.FieldForIndex(index);
        if (!field)
            return where(QStringLiteral("unknown field \"%1\"").arg(line.left(tab)));
        if (seen.contains(index))
            return where(QStringLiteral("field \"%1\" given twice").arg(line.left(tab)));
        seen.insert(index);
        QString problem;
        *field = Unescape(line.mid(tab + 1), problem);
        if (!problem.isEmpty())
            return where(problem);
    }
    return record;
}
