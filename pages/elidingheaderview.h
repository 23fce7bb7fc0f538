#pragma once

#include <QHeaderView>

// A header that cuts a name too long for its section with an ellipsis
// instead of clipping it; the model's tooltip gives the whole name.
class ElidingHeaderView : public QHeaderView {
    Q_OBJECT

public:
    using QHeaderView::QHeaderView;

    // The text drawn in the section: the name, cut to the section's width.
    [[nodiscard]] QString ShownText(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
};
