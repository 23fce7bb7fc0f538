#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "sheet/sheetscan.h"

// Rows of the preview packed into a few buffers, so that the worker can hand
// thousands of them to the page's thread in one cheap, implicitly shared
// copy. Only the cells whose text is not empty are kept, so a row costs its
// text and not its width.
class PreviewBatch {
public:
    PreviewBatch() = default;
    explicit PreviewBatch(int columnCount) : m_columnCount(columnCount) {}

    // Cells outside the batch's columns, out of order or empty are left out.
    void AppendRow(const ScannedRow &cells);
    // Every cell of the row, from column 1 on.
    void AppendRow(const QStringList &cells);

    [[nodiscard]] int ColumnCount() const { return m_columnCount; }
    [[nodiscard]] int RowCount() const { return int(m_rowEnds.size()); }
    [[nodiscard]] bool IsEmpty() const { return m_rowEnds.isEmpty(); }
    // Row and column from 0.
    [[nodiscard]] QString Cell(int row, int column) const;

private:
    int m_columnCount = 0;
    QString m_text;            // the kept cells' characters back to back
    QList<quint32> m_textEnds; // where each kept cell ends in m_text
    QList<quint32> m_columns;  // each kept cell's column, from 0
    QList<quint32> m_rowEnds;  // where each row's kept cells end
};
