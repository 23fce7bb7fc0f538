/*
 * Finds the columns no mapping uses, counts their filled cells row by row, and reports them. The
 * constructor fixes the list of columns, countRow is called for each row to be counted, and tell
 * comes last, as it reports the counts reached so far.
 */
#include "convert/unpairedcolumns.h"

#include "convert/runsummary.h"
#include "sheet/workbook.h"

#include <QSet>

UnpairedColumns::UnpairedColumns(const FieldMappingList &mappings, const QStringList &columns)
{
    QSet<std::int32_t> used;
    for (const FieldMapping &mapping : mappings) {
        // Both the value and the label column of a mapping count as used. A number outside the
        // header range matches no column below.
        used.insert(mapping.nExcelField);
        used.insert(mapping.nLabelColumn);
    }
    for (std::int32_t column = 0; column < std::int32_t(columns.size()); ++column) {
        if (!used.contains(column))
            m_columns.append({column, columns[column]});
    }
}

void UnpairedColumns::countRow(const Workbook &sheet, std::uint32_t row)
{
    for (Column &column : m_columns) {
        // Column indexes here start at 0, while CellText is asked for index + 1. A cell of nothing
        // but white space counts as empty.
        if (!sheet.CellText(row, std::uint32_t(column.index) + 1).trimmed().isEmpty())
            ++column.filled;
    }
}

void UnpairedColumns::tell(RunSummary &summary) const
{
    QStringList names;
    for (const Column &column : m_columns) {
        if (column.filled == 0)
            continue;
        summary.add(SummaryKinds::kColumnsNotMapped);
        // A blank header is replaced by the position counted from 1, so index 2 reads "column 3".
        const QString name = column.header.trimmed().isEmpty() ? QStringLiteral("column %1").arg(column.index + 1)
                                                               : u'"' + column.header + u'"';
        names.append(name);
        summary.detail(QStringLiteral("%1 was not mapped: %2 %3 left out")
                           .arg(name)
                           .arg(column.filled)
                           .arg(column.filled == 1 ? QStringLiteral("cell with data was")
                                                   : QStringLiteral("cells with data were")));
    }
    if (!names.isEmpty())
        summary.note(QStringLiteral("unpaired"), QStringLiteral("not mapped: ") + names.join(QStringLiteral(", ")));
}
