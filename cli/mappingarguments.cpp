/*
 * Turns the texts of --map into pairs of a column position and a field index, in two stages.
 * ParseMappingTexts splits the texts and finds the fields but keeps each column as typed, since
 * the sheet's columns are not known yet. ResolveColumns takes that list later, together with the
 * column names, and puts a position from 0 in place of the typed column. Both stop at the first
 * mistake and return its message instead of a partial list.
 */
#include "cli/mappingarguments.h"

#include "contact/fieldcatalogue.h"

namespace {
// The column's position from 0, or an error message.
Expected<int, QString> ColumnIndexOf(const QString &column, const QStringList &columns)
{
    // Names win over numbers: with the columns "Name" and "1", the text "1" finds the second
    // column (position 1), not the first.
    const qsizetype first = columns.indexOf(column);
    if (first >= 0) {
        if (columns.indexOf(column, first + 1) >= 0) {
            return QStringLiteral("more than one column is named '%1'; give its number instead").arg(column);
        }
        return int(first);
    }
    bool isNumber = false;
    const int number = column.toInt(&isNumber);
    // The range is checked before the step from 1-based to 0-based, so "3" gives position 2 and
    // "0" falls through to the errors below.
    if (isNumber && number >= 1 && number <= columns.size())
        return number - 1;
    if (columns.isEmpty())
        return QStringLiteral("unknown column '%1': the sheet has no columns").arg(column);
    return QStringLiteral("unknown column '%1' (columns are 1 to %2; see 'lumora-convert scan')")
        .arg(column)
        .arg(columns.size());
}
} // namespace

int FieldIndexOf(const QString &name)
{
    for (int index = 0; index < FieldCatalogue::kFieldCount; ++index) {
        if (FieldCatalogue::NameOf(index).compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

Expected<QList<MappingText>, QString> ParseMappingTexts(const QStringList &pairs)
{
    QList<MappingText> texts;
    for (const QString &pair : pairs) {
        // Splitting at the last "=" lets a column name contain one: "a=b=Email" gives the column
        // "a=b" and the field "Email".
        const qsizetype equals = pair.lastIndexOf(u'=');
        if (equals < 0)
            return QStringLiteral("--map needs COLUMN=FIELD, not '%1'").arg(pair);
        const QString field = pair.mid(equals + 1);
        const int fieldIndex = FieldIndexOf(field);
        if (fieldIndex < 0)
            return QStringLiteral("unknown field '%1' (see 'lumora-convert fields')").arg(field);
        for (const MappingText &earlier : texts) {
            // A repeated field is an error unless it is one that can gather several columns. The
            // cast is valid because a negative index was turned away above.
            if (earlier.fieldIndex == fieldIndex && !TakesSeveralColumns(Field(fieldIndex)))
                return QStringLiteral("field '%1' is mapped twice").arg(FieldCatalogue::NameOf(fieldIndex));
        }
        texts.append(MappingText{pair.left(equals), fieldIndex});
    }
    return texts;
}

Expected<FieldMappingList, QString> ResolveColumns(const QList<MappingText> &texts, const QStringList &columns)
{
    FieldMappingList mappings;
    for (const MappingText &text : texts) {
        const Expected<int, QString> columnIndex = ColumnIndexOf(text.column, columns);
        if (!columnIndex)
            return columnIndex.Error();
        // Positions are compared, not the typed texts, so a column given once by name and once by
        // number is still caught.
        for (const FieldMapping &earlier : mappings) {
            if (earlier.nExcelField == columnIndex.Value())
                return QStringLiteral("column '%1' is mapped twice").arg(columns[columnIndex.Value()]);
        }
        mappings.append(FieldMapping{columnIndex.Value(), text.fieldIndex});
    }
    return mappings;
}

bool MapsNameField(const FieldMappingList &mappings)
{
    return std::any_of(mappings.begin(), mappings.end(), [](const FieldMapping &mapping) {
        const std::optional<Field> field = FieldAt(mapping.nVcardField);
        return field && IsNameField(*field);
    });
}
