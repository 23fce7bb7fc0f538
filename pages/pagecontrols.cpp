/*
 * Builds plain widgets for the wizard's pages and sizes the columns of a table view. The functions
 * keep no state, and each widget made is a child of the widget passed in, which deletes it.
 */
#include "pages/pagecontrols.h"

#include <algorithm>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

QLineEdit *MakeTextBox(QWidget *parent, const QString &name, bool bordered)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    if (!bordered) {
        box->setFrame(false);
        box->setFocusPolicy(Qt::NoFocus);
        QPalette palette = box->palette();
        // A frameless box would still paint its own background, so the base colour is cleared to
        // let the page show through.
        palette.setColor(QPalette::Base, Qt::transparent);
        box->setPalette(palette);
    }
    return box;
}

QPushButton *MakeHiddenOkCancel(QWidget *page, const QString &okName, const QString &cancelName)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), page);
    ok->setObjectName(okName);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), page);
    cancel->setObjectName(cancelName);
    for (QPushButton *hidden : {ok, cancel}) {
        // A push button inside a dialog is auto-default unless told otherwise, which would let
        // Enter pick one of these.
        hidden->setAutoDefault(false);
        hidden->hide();
    }
    return cancel;
}

void FitColumnsToContent(QTableView *list, int minimum, int limit)
{
    QHeaderView *header = list->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        // Public in the base class; the table view answers for its own cells.
        const int wanted = std::max(static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(column),
                                    header->sectionSizeHint(column));
        // Needs minimum <= limit, as std::clamp is undefined otherwise. With 40 and 300, a wanted
        // width of 520 becomes 300.
        header->resizeSection(column, std::clamp(wanted, minimum, limit));
    }
}
