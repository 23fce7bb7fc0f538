/*
 * Replaces one window by another at the same position, restoring a minimized newcomer before
 * activating it.
 */
#include "pages/pageswitch.h"

#include <QWidget>

void SwitchPage(QWidget *leaving, QWidget *coming)
{
    coming->move(leaving->pos());
    if (coming->isMinimized())
        coming->showNormal();
    else
        coming->show();
    coming->raise();
    coming->activateWindow();
    leaving->hide();
}
