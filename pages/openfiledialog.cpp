/*
 * A file chooser that looks after its own cursor and position: showing it replaces a wait cursor
 * by an arrow, and hiding it puts the old one back.
 */
#include "pages/openfiledialog.h"

#include <QGuiApplication>
#include <QShowEvent>

#include "pages/windowplacement.h"

OpenFileDialog::OpenFileDialog(QWidget *owner, const QString &nameFilter) : QFileDialog(owner)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilter(nameFilter);
    setFilter(filter() & ~QDir::CaseSensitive);
}

void OpenFileDialog::showEvent(QShowEvent *event)
{
    if (!m_arrowPushed && QGuiApplication::overrideCursor()) {
        // Override cursors form a stack, so the flag makes sure that one push is matched by one
        // restore, even if show events repeat.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_arrowPushed = true;
    }
    QFileDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimized
    // window; the dialog then keeps the place the user gave it.
    if (!event->spontaneous())
        CentreOverOwner(this);
}

void OpenFileDialog::hideEvent(QHideEvent *event)
{
    if (m_arrowPushed) {
        QGuiApplication::restoreOverrideCursor();
        m_arrowPushed = false;
    }
    QFileDialog::hideEvent(event);
}
