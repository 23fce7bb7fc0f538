#include "mapping/mappingfit.h"

#include "core/fieldcatalogue.h"
#include "mapping/headerkey.h"

namespace {
// The first entry not taken whose name is the same, else the first whose
// key is the same; -1 when there is none. *nameSeen tells whether any entry
// had the name at all, taken or not.
qsizetype FindFree(const FieldList &entries, const QList<bool> &taken, const QString &name, bool *nameSeen)
{
    const QString key = HeaderKey(name);
    qsizetype sameKey = -1;
    *nameSeen = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &entryName = entries.at(i).strName;
        const bool same = entryName == name;
        const bool similar = !key.isEmpty() && HeaderKey(entryName) == key;
        *nameSeen = *nameSeen || same || similar;
        if (taken.at(i))
            continue;
        if (same)
            return i;
        if (similar && sameKey < 0)
            sameKey = i;
    }
    return sameKey;
}

// The n-th entry (from 1) of exactly that name, or -1.
qsizetype FindNth(const FieldList &entries, const QString &name, int n)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).strName == name && --n == 0)
            return i;
    }
    return -1;
}

QList<bool> MarksOf(const FieldList &entries)
{
    QList<bool> taken(entries.size(), false);
    for (qsizetype i = 0; i < entries.size(); ++i)
        taken[i] = entries.at(i).bMapped != 0;
    return taken;
}
} // namespace

MappingFit FitMapping(const SavedMapping &mapping, const FieldList &columns, const FieldList &fields)
{
    MappingFit fit;
    QList<bool> columnTaken = MarksOf(columns);
    QList<bool> fieldTaken = MarksOf(fields);
    for (const SavedPair &pair : mapping) {
        const QString pairText = QStringLiteral("\"%1\" to \"%2\": ").arg(pair.column, pair.field);
        bool columnSeen = false;
        bool fieldSeen = false;
        qsizetype column = -1;
        if (pair.occurrence > 0) {
            const qsizetype nth = FindNth(columns, pair.column, pair.occurrence);
            columnSeen = nth >= 0;
            column = columnSeen && !columnTaken.at(nth) ? nth : -1;
        } else {
            column = FindFree(columns, columnTaken, pair.column, &columnSeen);
        }
        const qsizetype field = FindFree(fields, fieldTaken, pair.field, &fieldSeen);
        if (column < 0) {
            fit.notFitted.append(pairText + (columnSeen ? QStringLiteral("the column is already paired")
                                                        : QStringLiteral("the sheet has no such column")));
        } else if (field < 0) {
            fit.notFitted.append(pairText + (fieldSeen ? QStringLiteral("the field is already paired")
                                                       : QStringLiteral("there is no such contact field")));
        } else {
            columnTaken[column] = true;
            fieldTaken[field] = true;
            fit.pairs.append(FieldMapping{std::int32_t(column), std::int32_t(field)});
        }
    }
    return fit;
}

SavedMapping SavedMappingOf(const FieldMappingList &rows, const FieldList &columns)
{
    SavedMapping mapping;
    for (const FieldMapping &row : rows) {
        if (row.nExcelField < 0 || row.nExcelField >= columns.size())
            continue;
        const QString &name = columns.at(row.nExcelField).strName;
        int occurrence = 0;
        int sameName = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns.at(i).strName == name) {
                ++sameName;
                if (i == row.nExcelField)
                    occurrence = sameName;
            }
        }
        mapping.append(SavedPair{name, FieldCatalogue::NameOf(row.nVcardField), sameName > 1 ? occurrence : 0});
    }
    return mapping;
}
