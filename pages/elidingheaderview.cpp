/*
 * Shortens each section's name to the section's width less a margin on both sides, and puts the
 * result into the style option the header is drawn from.
 */
#include "pages/elidingheaderview.h"

#include <QStyle>
#include <QStyleOptionHeader>

QString ElidingHeaderView::ShownText(int logicalIndex) const
{
    const QString name = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return fontMetrics().elidedText(name, Qt::ElideRight, sectionSize(logicalIndex) - 2 * margin);
}

void ElidingHeaderView::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    // The base goes first, because it fills in the text that is replaced next.
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->text = ShownText(logicalIndex);
}
