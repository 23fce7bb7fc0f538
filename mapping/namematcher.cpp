#include "mapping/namematcher.h"

#include <QStringList>

#include "mapping/headernametable.h"

FieldMappingList MatchByName(const FieldList &columns, const FieldList &fields)
{
    return MatchByName(columns, fields, HeaderNameTable::Builtin());
}

FieldMappingList MatchByName(const FieldList &columns, const FieldList &fields, const HeaderNameTable &table)
{
    QStringList rowHeaders;
    for (const FieldEntry &column : columns)
        rowHeaders.append(column.strName);
    const QList<const HeaderNameTable::Style *> styles = table.StylesOf(rowHeaders);

    QList<bool> fieldTaken(fields.size(), false);
    for (qsizetype i = 0; i < fields.size(); ++i)
        fieldTaken[i] = fields.at(i).bMapped != 0;

    FieldMappingList pairs;
    for (qsizetype column = 0; column < columns.size(); ++column) {
        if (columns.at(column).bMapped)
            continue;
        const int field = table.FieldOf(columns.at(column).strName, styles);
        if (field < 0 || field >= fields.size() || fieldTaken.at(field))
            continue;
        fieldTaken[field] = true;
        pairs.append(FieldMapping{std::int32_t(column), field});
    }
    return pairs;
}
