#include "pagetestsupport.h"

#include <memory>

#include <QApplication>
#include <QSemaphore>
#include <QTimer>
#include <QWidget>

#include "pages/sourcepage.h"
#include "pages/wizarddialog.h"

QString FixturePath(const QString &name)
{
    return QStringLiteral(LUMORA_SOURCE_DIR "/tests/gui/fixtures/") + name;
}

void OnNextModal(std::function<void(QWidget *modal)> check)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    auto remaining = std::make_shared<int>(500);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, remaining, check = std::move(check)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && --*remaining > 0)
            return;
        poll->stop();
        poll->deleteLater();
        if (modal)
            check(modal);
    });
    poll->start();
}

QStringList LeftOverWindows()
{
    QStringList left;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() || qobject_cast<WizardDialog *>(window))
            left.append(QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ') +
                        window->objectName());
    }
    return left;
}

ScanHold::ScanHold(CquillmoorDlg *page)
    : m_entered(std::make_shared<QSemaphore>()), m_release(std::make_shared<QSemaphore>())
{
    page->SetScanHoldForTesting([entered = m_entered, release = m_release] {
        entered->release();
        release->acquire();
    });
}

ScanHold::~ScanHold()
{
    m_release->release(1000);
}

bool ScanHold::WaitUntilHeld()
{
    return m_entered->tryAcquire(1, 10000);
}

void ScanHold::Release()
{
    m_release->release();
}
