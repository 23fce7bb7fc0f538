#include "pages/wizardwindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/appinfo.h"
#include "pages/windowplacement.h"
#include "pages/wizarddialog.h"

namespace {
const QString kGeometryKey = QStringLiteral("window/geometry");
} // namespace

WizardWindow::WizardWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_pages(new QStackedWidget(this)), m_follower(new ShownPositionFollower(this))
{
    setObjectName(QStringLiteral("wizardWindow"));
    setWindowTitle(AppInfo::kAppTitle);
    setWindowIcon(QIcon(QStringLiteral(":/icons/tessmark-lumora.svg")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    setMinimumSize(WizardDialog::kPageLook.size);
    resize(WizardDialog::kPageLook.size);
}

WizardWindow::~WizardWindow()
{
    // Gone while shown, as when the wizard is torn down at the end.
    if (isVisible())
        Remember();
}

void WizardWindow::Remember()
{
    QSettings settings;
    settings.setValue(kGeometryKey, saveGeometry());
}

QWidget *WizardWindow::PageHolder() const
{
    return m_pages;
}

void WizardWindow::ShowPage(QWidget *page)
{
    if (m_pages->indexOf(page) < 0)
        m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
    // The control the page last had (or gave itself) takes the keys again.
    if (QWidget *control = page->focusWidget())
        control->setFocus(Qt::OtherFocusReason);
}

QWidget *WizardWindow::CurrentPage() const
{
    return m_pages->currentWidget();
}

void WizardWindow::BringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

QSize WizardWindow::FirstSize() const
{
    // Room for the preview, the pairs' values and the card preview on a
    // screen that has it; the smallest size where it has not.
    const QSize comfortable(1100, 750);
    const QScreen *shown = screen();
    if (!shown)
        return minimumSize();
    const QSize available = shown->availableGeometry().size();
    if (available.width() * 9 / 10 < comfortable.width() || available.height() * 9 / 10 < comfortable.height())
        return minimumSize();
    return comfortable.expandedTo(minimumSize());
}

void WizardWindow::Place()
{
    const QSettings settings;
    if (restoreGeometry(settings.value(kGeometryKey).toByteArray()))
        return;
    resize(FirstSize());
    CentreOverOwner(this);
}

void WizardWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && !m_placed) {
        Place();
        m_placed = true;
    }
    QWidget::showEvent(event);
    m_follower->restart();
}

void WizardWindow::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        Remember();
    QWidget::hideEvent(event);
}

void WizardWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends the program only the way the page's own Exit does.
    event->ignore();
    emit closeRequested();
}
