/*
 * Builds small controls shared by pages; the parent passed in owns them.
 */
#include "pages/pagecontrols.h"

#include <QLineEdit>
#include <QPushButton>

QLineEdit *MakeTextBox(QWidget *parent, const QString &id, bool bordered)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(id);
    box->setReadOnly(true);
    // Without frame, focus and background the box looks like a plain label on the page.
    if (!bordered) {
        box->setFrame(false);
        box->setFocusPolicy(Qt::NoFocus);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        box->setPalette(palette);
    }
    return box;
}

QPushButton *MakeHiddenOkCancel(QWidget *page)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), page);
    ok->setObjectName(QStringLiteral("1"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), page);
    cancel->setObjectName(QStringLiteral("2"));
    for (QPushButton *hidden : {ok, cancel}) {
        // Buttons in a dialog are auto-default unless told otherwise, so Enter could press one of
        // these unseen. The explicit hide keeps them hidden when the page is shown.
        hidden->setAutoDefault(false);
        hidden->hide();
    }
    return cancel;
}
