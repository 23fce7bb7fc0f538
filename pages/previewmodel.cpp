/*
 * Serves packed batches to a table view as one continuous run of rows. Each accepted batch is
 * stored with the number of its first row, which data() searches to find the batch that holds a
 * row. Changes are wrapped in the begin and end calls that keep attached views in step, and
 * columns must be set before rows, since a batch of another width is ignored.
 */
#include "pages/previewmodel.h"

#include <algorithm>

void PreviewModel::Clear()
{
    beginResetModel();
    m_columns.clear();
    m_batches.clear();
    m_batchFirstRow.clear();
    m_rowCount = 0;
    endResetModel();
}

void PreviewModel::SetColumns(const QStringList &names)
{
    Q_ASSERT(m_rowCount == 0);
    // Qt's begin calls take a first and last column, so an empty list must skip them.
    if (!m_columns.isEmpty()) {
        beginRemoveColumns({}, 0, int(m_columns.size()) - 1);
        m_columns.clear();
        endRemoveColumns();
    }
    if (names.isEmpty())
        return;
    beginInsertColumns({}, 0, int(names.size()) - 1);
    m_columns = names;
    endInsertColumns();
}

void PreviewModel::AppendRows(const PreviewBatch &rows)
{
    if (rows.IsEmpty() || rows.ColumnCount() != m_columns.size())
        return;
    const int added = rows.RowCount();
    beginInsertRows({}, m_rowCount, m_rowCount + added - 1);
    m_batches.push_back(rows);
    m_batchFirstRow.push_back(m_rowCount);
    m_rowCount += added;
    endInsertRows();
}

int PreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int PreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // With first rows 0, 100 and 250, row 120 stops at 250, which gives batch 1 and row 20 within
    // it. Empty batches are not stored, so the first rows strictly ascend.
    const auto found = std::upper_bound(m_batchFirstRow.begin(), m_batchFirstRow.end(), index.row());
    const auto batch = std::size_t(found - m_batchFirstRow.begin()) - 1;
    return m_batches[batch].Cell(index.row() - m_batchFirstRow[batch], index.column());
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The header is narrower than most names: cut, it shows the whole name as its tooltip.
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::ToolTipRole) && section >= 0 &&
        section < m_columns.size())
        return m_columns[section];
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}
