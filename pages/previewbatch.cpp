/*
 * Packs preview rows cell by cell, or reads them from a workbook on demand. Both AppendRow() forms
 * end in the same packing, whose index lists let Cell() find a text by binary search; a batch with
 * a workbook bypasses them and turns the position into a sheet row and column.
 */
#include "pages/previewbatch.h"

#include <algorithm>

#include "sheet/workbook.h"

PreviewBatch::PreviewBatch(int columnCount, std::shared_ptr<const Workbook> workbook, std::uint32_t firstSheetRow)
    : m_columnCount(columnCount), m_workbook(std::move(workbook)), m_firstSheetRow(firstSheetRow)
{
}

void PreviewBatch::AppendRow(const ScannedRow &cells)
{
    const qsizetype rowStart = m_columns.size();
    for (const ScannedCell &cell : cells) {
        if (cell.column < 1 || cell.column > quint32(m_columnCount) || cell.text.isEmpty())
            continue;
        // Cell() searches a row by bisection, so its columns must strictly ascend; a repeated or
        // lower one is dropped.
        if (m_columns.size() > rowStart && cell.column - 1 <= m_columns.constLast())
            continue;
        m_text.append(cell.text);
        m_textEnds.append(quint32(m_text.size()));
        m_columns.append(cell.column - 1);
    }
    m_rowEnds.append(quint32(m_columns.size()));
}

void PreviewBatch::AppendRow(const QStringList &cells)
{
    ScannedRow row;
    for (qsizetype column = 0; column < cells.size(); ++column)
        row.append(ScannedCell{quint32(column + 1), cells[column]});
    AppendRow(row);
}

QString PreviewBatch::Cell(int row, int column) const
{
    if (m_workbook) {
        if (column < 0 || column >= m_columnCount)
            return {};
        return m_workbook->CellText(m_firstSheetRow + std::uint32_t(row), std::uint32_t(column) + 1);
    }
    const auto first = m_columns.begin() + (row > 0 ? m_rowEnds[row - 1] : 0);
    const auto last = m_columns.begin() + m_rowEnds[row];
    const auto found = std::lower_bound(first, last, quint32(column));
    if (found == last || *found != quint32(column))
        return {};
    // For a single row "a", "", "bc" the ends are 1, 3 and the columns 0, 2: column 2 is cell 1,
    // starting at 1 with length 2.
    const qsizetype cell = found - m_columns.begin();
    const qsizetype begin = cell > 0 ? m_textEnds[cell - 1] : 0;
    return m_text.mid(begin, m_textEnds[cell] - begin);
}
