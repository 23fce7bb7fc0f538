/*
 * Shows log lines in a read-only text box with a Close button. The lines are joined into plain
 * text, so markup in them appears as typed, and without wrapping each stays on one line.
 */
#include "pages/logdetailsdialog.h"

#include "core/appinfo.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

LogDetailsDialog::LogDetailsDialog(const QStringList &lines, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("logDetailsDialog"));
    setWindowTitle(AppInfo::kAppTitle);
    auto *text = new QPlainTextEdit(lines.join(u'\n'), this);
    text->setObjectName(QStringLiteral("logDetailsText"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the button box emits rejected for it, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    resize(640, 360);
}
