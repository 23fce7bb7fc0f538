#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Rows of the preview packed into one buffer, so that the worker can hand
// thousands of them to the page's thread in one cheap, implicitly shared copy.
class PreviewBatch {
public:
    PreviewBatch() = default;
    explicit PreviewBatch(int columnCount) : m_columnCount(columnCount) {}

    void AppendRow(const QStringList &cells);

    [[nodiscard]] int ColumnCount() const { return m_columnCount; }
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] bool IsEmpty() const { return m_cellEnds.isEmpty(); }
    // Row and column from 0.
    [[nodiscard]] QString Cell(int row, int column) const;

private:
    int m_columnCount = 0;
    QString m_text;            // every cell's characters back to back
    QList<quint32> m_cellEnds; // where each cell ends in m_text, row by row
};
