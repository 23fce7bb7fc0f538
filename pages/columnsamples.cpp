/*
 * Walks down one column from the first record and gathers non-empty texts until enough are found
 * or the row limit ends the search.
 */
#include "pages/columnsamples.h"

#include <algorithm>

#include "sheet/workbook.h"

namespace {
// How far down a column the samples are looked for.
constexpr std::uint32_t kRowsLookedAt = 1000;
} // namespace

ColumnSamples::ColumnSamples(std::shared_ptr<const Workbook> workbook, std::uint32_t firstRow,
                             std::uint32_t recordCount)
    : m_workbook(std::move(workbook)), m_firstRow(firstRow), m_recordCount(recordCount)
{
}

QStringList ColumnSamples::FirstValues(int column, int count) const
{
    QStringList values;
    if (!m_workbook || column < 0)
        return values;
    const std::uint32_t rows = std::min(m_recordCount, kRowsLookedAt);
    for (std::uint32_t i = 0; i < rows && values.size() < count; ++i) {
        // CellText takes columns from 1, so column 0 asks for 1; simplified() makes line breaks
        // spaces and leaves a whitespace-only cell empty.
        const QString text = m_workbook->CellText(m_firstRow + i, std::uint32_t(column) + 1).simplified();
        if (!text.isEmpty())
            values.append(text);
    }
    return values;
}
