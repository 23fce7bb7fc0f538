/*
 * Measures a cell's text against the room the style gives it, and answers a tooltip request with
 * the whole text only when it does not fit.
 */
#include "pages/cutofftipdelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

bool CutOffTipDelegate::IsCutOff(const QStyleOptionViewItem &option, const QModelIndex &index,
                                 const QWidget *view) const
{
    QStyleOptionViewItem item(option);
    // The option passed in need not carry the cell's text; this fills it in from the index.
    initStyleOption(&item, index);
    if (item.text.isEmpty())
        return false;
    const QStyle *style = view ? view->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
    // The style's text margin, taken off both sides: with a width of 100 and a margin of 3, text
    // of 95 pixels is cut off.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return item.fontMetrics.horizontalAdvance(item.text) > textRect.width() - 2 * margin;
}

bool CutOffTipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (IsCutOff(option, index, view)) {
        QToolTip::showText(event->globalPos(), index.data().toString(), view->viewport(), option.rect);
        return true;
    }
    // Removes a tip left over from a neighbouring cell.
    QToolTip::hideText();
    event->ignore();
    return true;
}
