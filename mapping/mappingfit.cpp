#include "mapping/mappingfit.h"

#include "contact/fieldcatalogue.h"
#include "mapping/headerkey.h"

#include <QHash>

namespace {
// The entries of one list by name and by HeaderKey, with what is taken, so
// that fitting a saved mapping costs one pass over each list and not one
// per saved pair: a mapping file of thousands of pairs on a sheet of
// thousands of columns fits at once.
class FreeEntries {
public:
    // With keyOnlyForUnknownNames, a name that some entry has exactly never
    // falls back to another entry of its key: the field "Birthday" taken
    // does not make a saved "Birthday" the field "Birth Day".
    explicit FreeEntries(const FieldList &entries, bool keyOnlyForUnknownNames = false)
        : m_taken(entries.size(), false), m_keyOnlyForUnknownNames(keyOnlyForUnknownNames)
    {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QString &name = entries.at(i).strName;
            m_taken[i] = entries.at(i).bMapped;
            m_byName[name].positions.append(i);
            if (const QString key = HeaderKey(name); !key.isEmpty())
                m_byKey[key].positions.append(i);
        }
    }

    // The first entry not taken whose name is the same, else the first whose
    // key is the same; -1 when there is none. *nameSeen tells whether any
    // entry had the name at all, taken or not.
    qsizetype FindFree(const QString &name, bool *nameSeen)
    {
        const auto byName = m_byName.find(name);
        const QString key = HeaderKey(name);
        const auto byKey = key.isEmpty() ? m_byKey.end() : m_byKey.find(key);
        *nameSeen = byName != m_byName.end() || byKey != m_byKey.end();
        if (byName != m_byName.end()) {
            if (const qsizetype free = FirstFree(*byName); free >= 0)
                return free;
            if (m_keyOnlyForUnknownNames)
                return -1;
        }
        return byKey != m_byKey.end() ? FirstFree(*byKey) : -1;
    }

    // The n-th entry (from 1) of exactly that name, or -1.
    [[nodiscard]] qsizetype FindNth(const QString &name, int n) const
    {
        const auto byName = m_byName.constFind(name);
        if (byName == m_byName.constEnd() || n < 1 || n > byName->positions.size())
            return -1;
        return byName->positions.at(n - 1);
    }

    [[nodiscard]] bool IsTaken(qsizetype i) const { return m_taken.at(i); }
    void Take(qsizetype i) { m_taken[i] = true; }

private:
    struct Positions {
        QList<qsizetype> positions; // ascending
        qsizetype next = 0;         // none before it is free; entries are never freed
    };

    qsizetype FirstFree(Positions &entry) const
    {
        while (entry.next < entry.positions.size() && m_taken.at(entry.positions.at(entry.next)))
            ++entry.next;
        return entry.next < entry.positions.size() ? entry.positions.at(entry.next) : -1;
    }

    QList<bool> m_taken;
    bool m_keyOnlyForUnknownNames;
    QHash<QString, Positions> m_byName;
    QHash<QString, Positions> m_byKey;
};
} // namespace

MappingFit FitMapping(const SavedMapping &mapping, const FieldList &columns, const FieldList &fields)
{
    MappingFit fit;
    FreeEntries freeColumns(columns);
    FreeEntries freeFields(fields, true);
    for (const SavedPair &pair : mapping) {
        const QString pairText = QStringLiteral("\"%1\" to \"%2\": ").arg(pair.column, pair.field);
        bool columnSeen = false;
        bool fieldSeen = false;
        qsizetype column = -1;
        if (pair.occurrence > 0) {
            const qsizetype nth = freeColumns.FindNth(pair.column, pair.occurrence);
            columnSeen = nth >= 0;
            column = columnSeen && !freeColumns.IsTaken(nth) ? nth : -1;
        } else {
            column = freeColumns.FindFree(pair.column, &columnSeen);
        }
        const qsizetype field = freeFields.FindFree(pair.field, &fieldSeen);
        qsizetype kindColumn = -1;
        if (!pair.kindColumn.isEmpty()) {
            for (qsizetype i = 0; i < columns.size() && kindColumn < 0; ++i)
                kindColumn = columns.at(i).strName == pair.kindColumn ? i : -1;
        }
        if (!pair.kindColumn.isEmpty() && kindColumn < 0) {
            fit.notFitted.append(pairText +
                                 QStringLiteral("the sheet has no column \"%1\" for its kinds").arg(pair.kindColumn));
        } else if (column < 0) {
            fit.notFitted.append(pairText + (columnSeen ? QStringLiteral("the column is already paired")
                                                        : QStringLiteral("the sheet has no such column")));
        } else if (field < 0) {
            fit.notFitted.append(pairText + (fieldSeen ? QStringLiteral("the field is already paired")
                                                       : QStringLiteral("there is no such contact field")));
        } else {
            freeColumns.Take(column);
            if (kindColumn >= 0)
                freeColumns.Take(kindColumn);
            if (!TakesSeveralColumns(Field(field)))
                freeFields.Take(field);
            fit.pairs.append(
                FieldMapping{std::int32_t(column), std::int32_t(field), pair.label, std::int32_t(kindColumn)});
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
        mapping.append(
            SavedPair{name, FieldCatalogue::NameOf(row.nVcardField), sameName > 1 ? occurrence : 0, row.label,
                      row.nLabelColumn >= 0 && row.nLabelColumn < columns.size() ? columns.at(row.nLabelColumn).strName
                                                                                 : QString()});
    }
    return mapping;
}
