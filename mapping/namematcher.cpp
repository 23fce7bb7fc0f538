#include "mapping/namematcher.h"

#include <algorithm>

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include "contact/fieldcatalogue.h"
#include "mapping/headerkey.h"
#include "mapping/headernametable.h"
#include "mapping/kindcolumns.h"

namespace {
using Table = HeaderNameTable;

// "Birth Day" has the key of "Birthday" but names the day of a date split
// into columns, even where no year or month column stands beside it; the
// word written whole is the whole date, beside such columns too.
int BirthdayWordField(const QString &header, const QString &key)
{
    static const QRegularExpression spaced(QStringLiteral("^\\s*birth[\\s_.-]+day\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (key != QLatin1String("birthday"))
        return Table::kFree;
    if (spaced.match(header).hasMatch())
        return CatalogueIndexOf(Field::BirthDay);
    static const QRegularExpression whole(QStringLiteral("^\\s*birthday\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return whole.match(header).hasMatch() ? CatalogueIndexOf(Field::Birthday) : Table::kFree;
}

// One Match by Name over one sheet: the columns' keys, which fields are in
// use (by earlier rows or by pairs made here) and the pairs made so far.
class Matching {
public:
    Matching(const FieldList &columns, const FieldList &fields, const Table &table)
        : m_columns(columns), m_table(table), m_fieldTaken(fields.size(), false), m_decided(columns.size(), false),
          m_fieldOfColumn(columns.size(), Table::kFree), m_labelColumnOf(columns.size(), -1)
    {
        QStringList rowHeaders;
        QHash<QString, int> seen;
        for (const FieldEntry &column : columns) {
            rowHeaders.append(column.strName);
            const QString key = HeaderKey(column.strName);
            m_keys.append(key);
            m_occurrences.append(++seen[key]);
        }
        m_styles = table.StylesOf(rowHeaders);
        for (qsizetype i = 0; i < fields.size(); ++i)
            m_fieldTaken[i] = fields.at(i).bMapped && !TakesSeveralColumns(Field(i));
        for (qsizetype i = 0; i < columns.size(); ++i)
            m_decided[i] = columns.at(i).bMapped || m_keys.at(i).isEmpty();
    }

    // A value column beside the column of its kind, as one source.
    void PairKindColumns()
    {
        QList<bool> kindColumn(m_columns.size(), false); // shared by the parts of one address
        for (const FieldMapping &pair : ::PairKindColumns(m_columns)) {
            const bool kindFree = kindColumn.at(pair.nLabelColumn) || !m_decided.at(pair.nLabelColumn);
            if (m_decided.at(pair.nExcelField) || !kindFree || !Pair(pair.nExcelField, pair.nVcardField))
                continue;
            m_decided[pair.nExcelField] = true;
            m_decided[pair.nLabelColumn] = true;
            kindColumn[pair.nLabelColumn] = true;
            m_labelColumnOf[pair.nExcelField] = pair.nLabelColumn;
        }
    }

    // Headers that mean one field here, on their own or by the sheet's style.
    void PairDirectly()
    {
        for (qsizetype column = 0; column < m_columns.size(); ++column) {
            if (m_decided.at(column))
                continue;
            if (const int birthday = BirthdayWordField(m_columns.at(column).strName, m_keys.at(column));
                birthday != Table::kFree) {
                m_decided[column] = true;
                Pair(column, birthday);
                continue;
            }
            const Table::StyleAnswer styled =
                Table::StyleFieldOf(m_keys.at(column), m_occurrences.at(column), m_styles);
            if (styled.found) {
                m_decided[column] = true; // the style's word, even when it means no field
                Pair(column, styled.field);
                continue;
            }
            const int field = m_table.PlainFieldOf(m_keys.at(column));
            if (field == Table::kFree)
                continue;
            m_decided[column] = true;
            if (!Pair(column, field))
                PairNextEmail(column, field);
        }
    }

    // Headers whose field depends on what else the sheet holds, decided on
    // the pairs made directly.
    void PairByContext()
    {
        const int firstName = CatalogueIndexOf(Field::FirstName);
        const int lastName = CatalogueIndexOf(Field::LastName);
        const bool hasGiven = m_fieldTaken.value(firstName);
        const bool hasSurname = m_fieldTaken.value(lastName);
        QList<int> contextual(m_columns.size(), Table::kFree);
        for (qsizetype column = 0; column < m_columns.size(); ++column) {
            if (m_decided.at(column))
                continue;
            const QString &key = m_keys.at(column);
            if (const Table::NameWord *name = m_table.NameWordOf(key)) {
                contextual[column] = NameField(*name, hasGiven, hasSurname);
                continue;
            }
            if (const Table::AddressWord *address = m_table.AddressWordOf(key)) {
                const bool hasPart = std::any_of(address->companions.cbegin(), address->companions.cend(),
                                                 [this](int field) { return m_fieldTaken.value(field); });
                // Beside a street column of its own kind it is the whole address.
                contextual[column] = hasPart && !m_fieldTaken.value(address->street) ? address->street : address->whole;
                continue;
            }
            const int companionField = m_table.CompanionFieldOf(key);
            if (companionField != Table::kFree) {
                const QList<int> &parts = m_table.CompanionsOf(companionField);
                const bool hasPart =
                    std::any_of(parts.cbegin(), parts.cend(), [this](int field) { return m_fieldTaken.value(field); });
                if (hasPart)
                    contextual[column] = companionField;
            }
        }
        // Decided on the direct pairs alone, so that no contextual pair
        // depends on the order of the columns.
        for (qsizetype column = 0; column < m_columns.size(); ++column) {
            if (contextual.at(column) != Table::kFree)
                Pair(column, contextual.at(column));
        }
    }

    [[nodiscard]] FieldMappingList Pairs() const
    {
        FieldMappingList pairs;
        for (qsizetype column = 0; column < m_columns.size(); ++column) {
            if (m_fieldOfColumn.at(column) != Table::kFree)
                pairs.append(
                    FieldMapping{std::int32_t(column), m_fieldOfColumn.at(column), {}, m_labelColumnOf.at(column)});
        }
        return pairs;
    }

private:
    int NameField(const Table::NameWord &name, bool hasGiven, bool hasSurname) const
    {
        if (hasGiven == hasSurname)
            return CatalogueIndexOf(Field::FullName);
        const bool hasPartner = std::any_of(m_keys.cbegin(), m_keys.cend(),
                                            [&name](const QString &key) { return name.partnerKeys.contains(key); });
        return hasPartner ? name.part : Table::kFree;
    }

    bool Pair(qsizetype column, int field)
    {
        if (field < 0 || field >= m_fieldTaken.size() || m_fieldTaken.at(field))
            return false;
        m_fieldTaken[field] = !TakesSeveralColumns(Field(field));
        m_fieldOfColumn[column] = field;
        return true;
    }

    // A further e-mail column (a second "Email"): the next e-mail field still free.
    void PairNextEmail(qsizetype column, int field)
    {
        const QList<int> &series = m_table.EmailSeries();
        const qsizetype at = series.indexOf(field);
        if (at < 0)
            return;
        for (qsizetype next = at + 1; next < series.size(); ++next) {
            if (Pair(column, series.at(next)))
                return;
        }
    }

    const FieldList &m_columns;
    const Table &m_table;
    QStringList m_keys;
    QList<int> m_occurrences; // the n-th column of its key, from 1
    QList<const Table::Style *> m_styles;
    QList<bool> m_fieldTaken;
    QList<bool> m_decided;
    QList<int> m_fieldOfColumn;
    QList<int> m_labelColumnOf; // -1: none
};
} // namespace

FieldMappingList MatchByName(const FieldList &columns, const FieldList &fields)
{
    return MatchByName(columns, fields, HeaderNameTable::Builtin());
}

FieldMappingList MatchByName(const FieldList &columns, const FieldList &fields, const HeaderNameTable &table)
{
    Matching matching(columns, fields, table);
    matching.PairKindColumns();
    matching.PairDirectly();
    matching.PairByContext();
    return matching.Pairs();
}
