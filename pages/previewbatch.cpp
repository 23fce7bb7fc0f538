#include "pages/previewbatch.h"

void PreviewBatch::AppendRow(const QStringList &cells)
{
    for (int column = 0; column < m_columnCount; ++column) {
        if (column < cells.size())
            m_text.append(cells[column]);
        m_cellEnds.append(quint32(m_text.size()));
    }
}

int PreviewBatch::RowCount() const
{
    return m_columnCount > 0 ? int(m_cellEnds.size() / m_columnCount) : 0;
}

QString PreviewBatch::Cell(int row, int column) const
{
    const qsizetype cell = qsizetype(row) * m_columnCount + column;
    const qsizetype begin = cell > 0 ? m_cellEnds[cell - 1] : 0;
    return m_text.mid(begin, m_cellEnds[cell] - begin);
}
