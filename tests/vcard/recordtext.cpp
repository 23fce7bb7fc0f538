/*
 * Turns the text form of a contact into a record, one line at a time, and stops at the first bad
 * line with an error that names it. The part before the first tab picks the field, and the field's
 * group decides whether a label comes before the value. Labels and values go through Unescape,
 * which leaves its problem argument untouched on success, so one check can cover several calls.
 */
#include "recordtext.h"

#include <QSet>

#include "contact/fieldcatalogue.h"

namespace {
// A key that reads as a whole integer is taken as an index, anything else as a name.
std::optional<Field> FieldOfKey(const QString &key)
{
    bool isNumber = false;
    const int index = key.toInt(&isNumber);
    return FieldAt(isNumber ? index : FieldCatalogue::IndexOf(key));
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
        // Steps onto the character after the backslash. Both are used up together, so an escaped
        // backslash followed by n stays a backslash and an n.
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
    QSet<Field> seen;
    const QStringList lines = text.split(u'\n');
    // Counts from 1, skipped lines included, so the number matches a text editor's.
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
        const std::optional<Field> field = FieldOfKey(line.left(tab));
        if (!field)
            return where(QStringLiteral("unknown field \"%1\"").arg(line.left(tab)));
        QString problem;
        if (InfoOf(*field).group == FieldGroup::Custom) {
            const qsizetype labelEnd = line.indexOf(u'\t', tab + 1);
            if (labelEnd < 0)
                return where(QStringLiteral("a custom field's line is \"field<TAB>label<TAB>value\""));
            const QString label = Unescape(line.mid(tab + 1, labelEnd - tab - 1), problem);
            // Added before the check below, which is harmless: on a problem the whole record is
            // dropped.
            record.addLabelled({*field, label, Unescape(line.mid(labelEnd + 1), problem)});
            if (!problem.isEmpty())
                return where(problem);
            continue;
        }
        // Custom fields never get here, so they alone may repeat.
        if (seen.contains(*field))
            return where(QStringLiteral("field \"%1\" given twice").arg(line.left(tab)));
        seen.insert(*field);
        record.setValue(*field, Unescape(line.mid(tab + 1), problem));
        if (!problem.isEmpty())
            return where(problem);
    }
    return record;
}
