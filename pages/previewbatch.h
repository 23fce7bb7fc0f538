#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

#include "sheet/sheetscan.h"

class Workbook;

// Rows of the preview packed into a few buffers, so that the worker can hand
// thousands of them to the page's thread in one cheap, implicitly shared
// copy. Only the cells whose text is not empty are kept, so a row costs its
// text and not its width. A batch of a scanned workbook instead keeps the
// workbook and reads a cell's text from it when the cell is shown, so the
// preview costs next to nothing beyond the workbook itself.
class PreviewBatch {
public:
    PreviewBatch() = default;
    explicit PreviewBatch(int columnCount) : m_columnCount(columnCount) {}
    // Consecutive sheet rows from firstSheetRow on, added by AppendSheetRow().
    PreviewBatch(int columnCount, std::shared_ptr<const Workbook> workbook, std::uint32_t firstSheetRow);

    // Cells outside the batch's columns, out of order or empty are left out.
    void AppendRow(const ScannedRow &cells);
    // Every cell of the row, from column 1 on.
    void AppendRow(const QStringList &cells);
    // The next sheet row of a workbook's batch.
    void AppendSheetRow() { ++m_sheetRows; }

    [[nodiscard]] int ColumnCount() const { return m_columnCount; }
    [[nodiscard]] int RowCount() const { return m_workbook ? m_sheetRows : int(m_rowEnds.size()); }
    [[nodiscard]] bool IsEmpty() const { return RowCount() == 0; }
    // Row and column from 0.
    [[nodiscard]] QString Cell(int row, int column) const;

private:
    int m_columnCount = 0;
    QString m_text;            // the kept cells' characters back to back
    QList<quint32> m_textEnds; // where each kept cell ends in m_text
    QList<quint32> m_columns;  // each kept cell's column, from 0
    QList<quint32> m_rowEnds;  // where each row's kept cells end
    std::shared_ptr<const Workbook> m_workbook;
    std::uint32_t m_firstSheetRow = 0;
    int m_sheetRows = 0;
};
