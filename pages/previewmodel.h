#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "pages/previewbatch.h"

// The source page's preview: the scanned columns and every row read. Rows
// arrive in batches and are kept packed, so a million of them cost no more
// than their text and stay cheap to append.
class PreviewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Every row and every column removed.
    void Clear();
    // Only while the model has no row.
    void SetColumns(const QStringList &names);
    void AppendRows(const PreviewBatch &rows);

    [[nodiscard]] const QStringList &Columns() const { return m_columns; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    QStringList m_columns;
    std::vector<PreviewBatch> m_batches;
    std::vector<int> m_batchFirstRow;
    int m_rowCount = 0;
};
