#pragma once

#include <QStyledItemDelegate>

// Shows a cell's whole text as a tooltip when the column cuts it off.
class CutOffTipDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    [[nodiscard]] bool IsCutOff(const QStyleOptionViewItem &option, const QModelIndex &index,
                                const QWidget *view) const;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};
